import QtQuick
import Skerrow.Design

// The side tab of an island docked to a screen edge: square against the edge, rounded towards the screen, with a
// grip in the middle.
Item {
    id: root

    // "left" or "right".
    property string edge: "left"
    property string label: ""

    signal hoverChanged(bool inside)
    signal clicked()

    Accessible.role: Accessible.Button
    Accessible.name: label

    StyledRect {
        id: body
        // Rounded on all four sides, then the half against the screen edge squared off.
        anchors.fill: parent
        radius: 12
        fill: Theme.palette.flatStyle(Theme.palette.surface)
    }
    Rectangle {
        width: Math.min(12, parent.width)
        height: parent.height
        x: root.edge === "left" ? 0 : parent.width - width
        color: Theme.palette.surface
    }
    Rectangle {
        anchors.centerIn: parent
        width: 3
        height: 28
        radius: 1.5
        color: Qt.rgba(Theme.palette.accent.r, Theme.palette.accent.g, Theme.palette.accent.b, 0.85)
    }
    HoverHandler {
        onHoveredChanged: root.hoverChanged(hovered)
    }
    TapHandler {
        onTapped: root.clicked()
    }
}
