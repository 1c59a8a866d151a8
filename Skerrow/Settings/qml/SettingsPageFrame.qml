import QtQuick
import Skerrow.Design

// One page while it is shown: it rises or falls into place as it fades in, and only fades when it leaves.
Item {
    id: frame

    property string source
    property var pane: null
    property var preferences: null
    property bool forward: true

    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.settle
    readonly property real entryOffset: Theme.reduceMotion ? 0 : (forward ? 14 : -14)

    opacity: 0

    function leave() { leaving.start() }

    Loader {
        id: loader
        objectName: "page"
        y: frame.entryOffset
        width: frame.width
        height: frame.height
        Component.onCompleted: setSource(frame.source, { pane: frame.pane, preferences: frame.preferences })
    }

    ParallelAnimation {
        id: entering
        running: true
        NumberAnimation { target: frame; property: "opacity"; to: 1; duration: frame.motion.duration; easing: frame.motion.easing }
        NumberAnimation { target: loader; property: "y"; to: 0; duration: frame.motion.duration; easing: frame.motion.easing }
    }
    SequentialAnimation {
        id: leaving
        NumberAnimation { target: frame; property: "opacity"; to: 0; duration: frame.motion.duration; easing: frame.motion.easing }
        ScriptAction { script: frame.destroy() }
    }
}
