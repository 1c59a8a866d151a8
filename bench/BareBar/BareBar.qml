import QtQuick

Item {
    Rectangle {
        anchors.fill: parent
        color: "black"
        radius: 10
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height / 2
        color: "black"
    }
}
