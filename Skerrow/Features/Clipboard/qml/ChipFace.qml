import QtQuick
import Skerrow.Design

// The face of a filter chip: a capsule with the filter's symbol, and its title too while it is the current one.
Rectangle {
    id: face

    property string title
    property string symbol
    property bool current: false

    implicitWidth: Math.max(28, row.implicitWidth + 2 * (current ? 12 : 8))
    implicitHeight: 28
    radius: height / 2
    color: current ? Theme.palette.text : Theme.palette.cardStrong
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: face.symbol
            color: face.current ? Theme.palette.islandBg : Theme.palette.text2
            pointSize: Theme.font.caption.pixelSize
            Accessible.ignored: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: face.current
            text: face.title
            font: Theme.font.caption
            color: Theme.palette.islandBg
            textFormat: Text.PlainText
            maximumLineCount: 1
        }
    }
}
