import QtQuick

// The island's root view: for now the closed bar, drawn in the part of the panel the island occupies.
Item {
    id: root

    // The island model it draws.
    property QtObject model: null
    // The island's rectangle in the panel, set by the panel after each layout.
    property rect islandRect: Qt.rect(0, 0, width, height)

    Item {
        x: root.islandRect.x
        y: root.islandRect.y
        width: root.islandRect.width
        height: root.islandRect.height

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
}
