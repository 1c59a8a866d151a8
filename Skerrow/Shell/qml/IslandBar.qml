import QtQuick

// The closed island on a screen without a notch: a black bar hugging the top edge.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        color: "black"
        radius: 10
    }
    // The top edge meets the screen border square.
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height / 2
        color: "black"
    }
}
