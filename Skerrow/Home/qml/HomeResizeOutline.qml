import QtQuick
import QtQuick.Shapes
import Skerrow.Design

// One outline of a resize under way, the grid's rounded card shape stroked inside its frame: dashed and lightly
// filled where the card would go, plain where the pointer has dragged its corner.
Item {
    id: outline

    property bool dashed: false
    property color stroke: Theme.palette.accent
    property color fill: "transparent"

    readonly property real line: 1.5
    // Inside the frame: the stroke's middle runs half a line in.
    readonly property real inset: line / 2
    readonly property real radius: Math.max(0, Math.min(22 - inset, width / 2 - inset, height / 2 - inset))

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: outline.stroke
            strokeWidth: outline.line
            strokeStyle: outline.dashed ? ShapePath.DashLine : ShapePath.SolidLine
            // In line widths: 5 points on, 4 off.
            dashPattern: [5 / outline.line, 4 / outline.line]
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            fillColor: outline.fill
            startX: outline.inset + outline.radius
            startY: outline.inset
            PathLine { x: outline.width - outline.inset - outline.radius; y: outline.inset }
            PathArc {
                x: outline.width - outline.inset; y: outline.inset + outline.radius
                radiusX: outline.radius; radiusY: outline.radius
            }
            PathLine { x: outline.width - outline.inset; y: outline.height - outline.inset - outline.radius }
            PathArc {
                x: outline.width - outline.inset - outline.radius; y: outline.height - outline.inset
                radiusX: outline.radius; radiusY: outline.radius
            }
            PathLine { x: outline.inset + outline.radius; y: outline.height - outline.inset }
            PathArc {
                x: outline.inset; y: outline.height - outline.inset - outline.radius
                radiusX: outline.radius; radiusY: outline.radius
            }
            PathLine { x: outline.inset; y: outline.inset + outline.radius }
            PathArc {
                x: outline.inset + outline.radius; y: outline.inset
                radiusX: outline.radius; radiusY: outline.radius
            }
        }
    }
}
