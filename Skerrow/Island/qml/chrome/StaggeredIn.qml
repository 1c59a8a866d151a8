import QtQuick
import Skerrow.Design
import Skerrow.Island

// A cluster of the tab strip that follows the open content: it fades in and drops `dy` points into place as the
// content shows, and leaves the same way 1.6 times faster. Under Reduce Motion only the opacity changes.
Item {
    id: staggered

    property bool shown: true
    property real dy: 4
    readonly property bool reduceMotion: Theme.reduceMotion

    opacity: shown ? 1 : 0
    transform: Translate { y: staggered.shown || staggered.reduceMotion ? 0 : -staggered.dy }
    Behavior on opacity {
        NumberAnimation {
            duration: staggered.reduceMotion ? Theme.motion.reduced.duration
                                             : IslandChrome.springDuration(IslandChrome.ContentSpring) / (staggered.shown ? 1 : 1.6)
            easing: staggered.reduceMotion ? Theme.motion.reduced.easing : IslandChrome.springEasing(IslandChrome.ContentSpring)
        }
    }
}
