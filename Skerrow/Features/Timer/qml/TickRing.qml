import QtQuick
import Skerrow.Design
import Skerrow.Timer

// The ring of 60 ticks along a rounded square, lit from the top middle clockwise. It only draws.
Item {
    id: ring

    property TimerPageModel model: null
    property int lit: 0
    property color tint: Theme.palette.timer
    property bool dimmed: false
    property bool animated: true
    property real side: 156

    readonly property real tickLength: model ? model.tickLength(side) : 9
    readonly property real tickThickness: model ? model.tickThickness(side) : 2.5

    width: side
    height: side
    Accessible.ignored: true

    Repeater {
        model: ring.model ? ring.model.ringTicks(ring.side) : []
        Rectangle {
            id: tick
            required property var modelData
            required property int index
            readonly property bool on: index < ring.lit // qmllint disable unqualified
            x: modelData.x - width / 2
            y: modelData.y - height / 2
            width: ring.tickLength // qmllint disable unqualified
            height: ring.tickThickness // qmllint disable unqualified
            radius: height / 2
            rotation: modelData.rotation
            color: on ? ring.tint : Theme.palette.timerTickOff // qmllint disable unqualified
            opacity: on && ring.dimmed ? 0.4 : 1 // qmllint disable unqualified
            Behavior on color {
                enabled: ring.animated // qmllint disable unqualified
                ColorAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing }
            }
        }
    }
}
