import QtQuick

// The card's pointer: a tap opens it; a drag that starts moving after 10 points and ends more than 12 points
// upward dismisses it; any other drag does nothing.
MouseArea {
    id: root

    signal open()
    signal dismiss()

    property real startY: 0
    property real startX: 0
    property bool dragging: false

    onPressed: mouse => {
        startX = mouse.x
        startY = mouse.y
        dragging = false
    }
    onPositionChanged: mouse => {
        if (!dragging && Math.hypot(mouse.x - startX, mouse.y - startY) > 10) dragging = true
    }
    onReleased: mouse => {
        if (!dragging) root.open()
        else if (mouse.y - startY < -12) root.dismiss()
        dragging = false
    }
    onCanceled: dragging = false
}
