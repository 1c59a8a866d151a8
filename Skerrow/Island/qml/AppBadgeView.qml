import QtQuick
import Skerrow.Design

// A badge of a watched application: its count in a capsule of the danger colour, never cut, or a dot.
Row {
    id: root

    property string title: ""
    // The badged application's icon; nothing is drawn in its place without one.
    property string icon: ""
    property real iconSize: 16

    spacing: 4

    Image {
        visible: status === Image.Ready
        anchors.verticalCenter: parent.verticalCenter
        width: root.iconSize
        height: root.iconSize
        sourceSize.width: 2 * root.iconSize
        sourceSize.height: 2 * root.iconSize
        source: root.icon
    }
    Rectangle {
        visible: root.title !== ""
        anchors.verticalCenter: parent.verticalCenter
        width: badge.implicitWidth + 8
        height: badge.implicitHeight
        radius: height / 2
        color: Theme.palette.danger
        Text {
            id: badge
            anchors.centerIn: parent
            text: root.title
            textFormat: Text.PlainText
            color: Theme.palette.text
            font: Theme.font.badge
        }
    }
    Rectangle {
        visible: root.title === ""
        anchors.verticalCenter: parent.verticalCenter
        width: 7
        height: 7
        radius: 3.5
        color: Theme.palette.danger
    }
}
