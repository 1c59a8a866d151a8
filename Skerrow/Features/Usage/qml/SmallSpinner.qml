import QtQuick
import QtQuick.Shapes
import Skerrow.Design

// A small progress indicator: a quarter arc turning once a second.
Item {
    id: spinner

    objectName: "usageProgress"
    implicitWidth: 16
    implicitHeight: 16
    Accessible.role: Accessible.ProgressBar

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Theme.palette.text2
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc { centerX: 8; centerY: 8; radiusX: 6; radiusY: 6; startAngle: 0; sweepAngle: 270 }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
