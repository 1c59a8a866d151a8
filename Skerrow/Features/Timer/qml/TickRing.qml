import QtQuick
import Skerrow.Design
import Skerrow.Timer

// The ring of 60 ticks along a rounded square, lit from the top middle clockwise. It only draws.
TickMarks {
    id: ring

    property TimerPageModel model: null
    property real side: 156

    width: side
    height: side
    Accessible.ignored: true

    ticks: model ? model.ringTicks(side) : []
    tickLength: model ? model.tickLength(side) : 9
    tickThickness: model ? model.tickThickness(side) : 2.5
    tint: Theme.palette.timer
    offColor: Theme.palette.timerTickOff
    duration: Theme.motion.fast.duration
    easing: Theme.motion.fast.easing
}
