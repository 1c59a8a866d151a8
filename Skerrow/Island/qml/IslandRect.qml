import QtQuick

// The island's shape from the scene graph's own rounded rectangles, so it follows an animated size without
// being painted again: round bottom corners below square top ones (the rectangle reaches above the item and is
// cut there), or one radius all round for an island that floats. Filled with `color`, or, as `outline`, its
// line of `strokeWidth` just inside the edge, without the cut top edge.
Item {
    id: root

    property real radius: 0
    property real topRadius: 0
    property color color: "transparent"
    property bool outline: false
    property color strokeColor: "transparent"
    property real strokeWidth: 1

    readonly property bool floats: topRadius > 0
    // As the outline rule has it: not above half the width, nor above the height (half of it all round).
    readonly property real corner: Math.max(0, Math.min(radius, width / 2, floats ? height / 2 : height))

    clip: !floats

    Rectangle {
        y: root.floats ? 0 : -root.corner
        width: root.width
        height: root.floats ? root.height : root.height + root.corner
        radius: root.corner
        antialiasing: true
        color: root.outline ? "transparent" : root.color
        border.width: root.outline ? root.strokeWidth : 0
        border.color: root.strokeColor
    }
}
