import QtQuick
import Skerrow.Design

// "Waiting for a permission" in the open island's top row, in the closed island's width that the tabs and the
// buttons leave free: over the pages it would hide what lies at their foot, a switch being pressed among them.
// It takes no pointer.
Item {
    id: root

    property string text: ""
    // The top row's height and the width free in its middle.
    property real rowHeight: 28
    property real room: 200

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max((root.rowHeight - height) / 2, 0)
        width: Math.min(label.implicitWidth + 32, root.room)
        height: label.implicitHeight + 12
        radius: height / 2
        color: Theme.palette.surfaceHover

        Text {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            text: root.text
            textFormat: Text.PlainText
            color: Theme.palette.text
            font.family: Theme.font.caption.family
            font.pixelSize: Theme.font.caption.pixelSize
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }
}
