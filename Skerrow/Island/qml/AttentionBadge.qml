import QtQuick
import Skerrow.Design
import Skerrow.Island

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

        // The pulse swells and shrinks over a pulse's duration each way, eased in and out, glow and all. It steps
        // a dozen times a second rather than at every frame of the display: the slow swing of an 8-point dot shows
        // no steps, and each step redraws only the dot's picture.
        PulsingDot {
            id: dot
            objectName: "attentionDot"
            anchors.centerIn: parent
            width: 18
            height: 18
            color: Theme.palette.warning
            frameCount: 2 * Math.max(Math.round(Theme.motion.pulse.duration / pulse.interval), 1)
            // The pulse starts from rest each time the badge comes on screen, and never under reduced motion.
            Timer {
                id: pulse
                objectName: "pulseTimer"
                interval: 83
                repeat: true
                running: root.visible && !Theme.reduceMotion
                onRunningChanged: if (!running) dot.step = 0
                onTriggered: dot.step = (dot.step + 1) % dot.frameCount
            }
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
