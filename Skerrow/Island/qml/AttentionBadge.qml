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
            // The pulse starts from rest each time the badge comes on screen, and never under reduced motion.
            Component.onCompleted: scale = 0.85
            SequentialAnimation on scale {
                running: root.visible && !Theme.reduceMotion
                loops: Animation.Infinite
                onRunningChanged: if (!running) dot.scale = 0.85
                NumberAnimation { to: 1.25; duration: Theme.motion.pulse.duration; easing: Theme.motion.pulse.easing }
                NumberAnimation { to: 0.85; duration: Theme.motion.pulse.duration; easing: Theme.motion.pulse.easing }
            }
        }
        Rectangle {
            // The glow follows the dot's swing: radius 5 swollen, 2 at rest.
            anchors.centerIn: parent
            width: 8 + 2 * (2 + (dot.scale - 0.85) / 0.4 * 3)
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
