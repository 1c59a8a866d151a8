import QtQuick
import Skerrow.Design

// One step of a card's reveal or hide: its pause, then its animation.
SequentialAnimation {
    id: step
    property int pause: 0
    property int runTime: 0
    property ThemeAnimation animation

    PauseAnimation { duration: step.pause }
    NumberAnimation {
        duration: step.runTime
        easing: step.animation ? step.animation.easing : Theme.motion.reveal.easing
    }
}
