import QtQuick
import Skerrow.Design

// A waiting approval: a pulsing dot in the warning colour, and from two requests on their number.
Row {
    id: root

    property int count: 0
    property string tooltip: ""

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: tooltip

    Item {
        width: 8
        height: 8
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            id: dot
            objectName: "attentionDot"
            anchors.fill: parent
            radius: 4
            color: Theme.palette.warning
            // The pulse swells and shrinks over a pulse's duration each way, eased in and out. It steps a dozen
            // times a second rather than at every frame of the display: each step redraws the window, and the
            // slow swing of an 8-point dot shows no steps.
            property int step: 0
            readonly property int steps: Math.max(Math.round(Theme.motion.pulse.duration / pulse.interval), 1)
            readonly property real swing: 0.5 - 0.5 * Math.cos(Math.PI * step / steps)
            scale: 0.85 + 0.4 * swing
            // The pulse starts from rest each time the badge comes on screen, and never under reduced motion.
            Timer {
                id: pulse
                objectName: "pulseTimer"
                interval: 83
                repeat: true
                running: root.visible && !Theme.reduceMotion
                onRunningChanged: if (!running) dot.step = 0
                onTriggered: dot.step = (dot.step + 1) % (2 * dot.steps)
            }
        }
        Rectangle {
            // The glow follows the dot's swing: radius 5 swollen, 2 at rest.
            anchors.centerIn: parent
            width: 8 + 2 * (2 + dot.swing * 3)
            height: width
            radius: width / 2
            color: "transparent"
            border.width: (width - 8) / 2
            border.color: Qt.rgba(Theme.palette.warning.r, Theme.palette.warning.g, Theme.palette.warning.b, 0.25)
            z: -1
        }
    }
    Text {
        visible: root.count >= 2
        anchors.verticalCenter: parent.verticalCenter
        text: root.count
        color: Theme.palette.warning
        font: Theme.font.caption
    }
}
