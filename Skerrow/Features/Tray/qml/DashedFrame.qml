import QtQuick
import QtQuick.Shapes
import Skerrow.Design

// A rounded outline, 1 point wide: solid in the accent colour while it invites a drop, else dashed 6 on, 4 off.
Shape {
    id: frame

    property real radius: 18
    property bool solid: false

    ShapePath {
        strokeWidth: 1
        strokeColor: frame.solid ? Theme.palette.accent : Theme.palette.cardStrong
        strokeStyle: frame.solid ? ShapePath.SolidLine : ShapePath.DashLine
        dashPattern: [6, 4]
        fillColor: "transparent"
        startX: frame.radius
        startY: 0.5
        PathLine { x: frame.width - frame.radius; y: 0.5 }
        PathArc { x: frame.width - 0.5; y: frame.radius; radiusX: frame.radius - 0.5; radiusY: frame.radius - 0.5 }
        PathLine { x: frame.width - 0.5; y: frame.height - frame.radius }
        PathArc { x: frame.width - frame.radius; y: frame.height - 0.5; radiusX: frame.radius - 0.5; radiusY: frame.radius - 0.5 }
        PathLine { x: frame.radius; y: frame.height - 0.5 }
        PathArc { x: 0.5; y: frame.height - frame.radius; radiusX: frame.radius - 0.5; radiusY: frame.radius - 0.5 }
        PathLine { x: 0.5; y: frame.radius }
        PathArc { x: frame.radius; y: 0.5; radiusX: frame.radius - 0.5; radiusY: frame.radius - 0.5 }
    }
}
