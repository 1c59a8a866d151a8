import QtQuick
import Skerrow.Design

// "Waiting for a permission" at the bottom of the open island; it takes no pointer.
Item {
    id: root

    property string text: ""

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: label.implicitWidth + 32
        height: label.implicitHeight + 12
        radius: height / 2
        color: Theme.palette.surfaceHover

        Text {
            id: label
            anchors.centerIn: parent
            text: root.text
            textFormat: Text.PlainText
            color: Theme.palette.text
            font.family: Theme.font.caption.family
            font.pixelSize: Theme.font.caption.pixelSize
            font.weight: Font.DemiBold
        }
    }
}
