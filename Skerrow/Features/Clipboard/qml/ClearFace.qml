import QtQuick
import Skerrow.Design

// The face of the clear-all button: a bare trash symbol in a circle, and while armed "Apagar tudo?" beside it.
Rectangle {
    id: face

    property bool armed: false

    implicitWidth: Math.max(28, row.implicitWidth + (armed ? 24 : 0))
    implicitHeight: 28
    radius: height / 2
    color: Theme.palette.cardStrong
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "trash"
            color: face.armed ? Theme.palette.danger : Theme.palette.text3
            pointSize: Theme.font.caption.pixelSize
            Accessible.ignored: true
        }
        Text {
            objectName: "clipboardClearLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: face.armed
            text: qsTr("Apagar tudo?")
            font: Theme.font.captionBold
            color: Theme.palette.danger
            textFormat: Text.PlainText
        }
    }
}
