import QtQuick
import Skerrow.Design

// A badge of a watched application: its count in a capsule of the danger colour, never cut, or a dot.
Row {
    id: root

    property string title: ""

    spacing: 4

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
