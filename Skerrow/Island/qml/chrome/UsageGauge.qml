import QtQuick
import QtQuick.Shapes
import Skerrow.Design

// An 18-point usage gauge: a full track circle and, with a value, an arc from the top running clockwise.
Item {
    id: gauge

    property real arc: 0
    property bool hasValue: false

    width: 18
    height: 18

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Theme.palette.cardStrong
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc { centerX: 9; centerY: 9; radiusX: 7.5; radiusY: 7.5; startAngle: 0; sweepAngle: 360 }
        }
        ShapePath {
            strokeColor: gauge.hasValue ? Theme.palette.accent2 : "transparent"
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 9; centerY: 9; radiusX: 7.5; radiusY: 7.5
                startAngle: -90
                sweepAngle: 360 * gauge.arc
            }
        }
    }
}
