import QtQuick
import Skerrow.Design

// The label of the tab's capsule buttons: a text and an optional symbol on a filled capsule.
Rectangle {
    id: capsule

    property string title
    property string symbol
    property real sidePadding: 16
    property real capsuleHeight: 28
    property real spacing: 4
    property font labelFont: Theme.font.caption
    property color ink: Theme.palette.onAccent
    property real fixedWidth: 0

    implicitWidth: fixedWidth > 0 ? fixedWidth : label.implicitWidth + 2 * sidePadding
    implicitHeight: capsuleHeight
    radius: height / 2
    color: Theme.palette.accent

    Row {
        id: label
        anchors.centerIn: parent
        spacing: capsule.spacing
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: capsule.title
            font: capsule.labelFont
            color: capsule.ink
            textFormat: Text.PlainText
        }
        SymbolIcon {
            visible: capsule.symbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: capsule.symbol
            pointSize: Theme.font.micro.pixelSize
            color: capsule.ink
        }
    }
}
