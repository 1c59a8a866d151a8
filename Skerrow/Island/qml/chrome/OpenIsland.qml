import QtQuick
import Skerrow.Design
import Skerrow.Island

// What the open island shows inside its outline: the tab strip along the top, as high as the closed island, and
// the content under it, which fades in once the model draws it and out 1.6 times faster.
Item {
    id: open

    property IslandSurface model: null
    readonly property bool reduceMotion: Theme.reduceMotion
    // Drawn in full while closed, under the closed island, for the renderer's sake (see IslandWarmUp).
    property bool rehearsing: false
    readonly property bool contentVisible: (model ? model.contentVisible : false) || rehearsing
    readonly property real stripHeight: model ? model.collapsedSize.height : 28

    // The pointer is anywhere over the open island, its buttons included. A rehearsal lies where the pointer may
    // rest over the closed island's surroundings, and must never open it.
    readonly property bool hovered: visible && !rehearsing && hover.hovered

    // Help bubbles measure their place in the open island.
    IslandEnvironment.space: true
    IslandEnvironment.reveal: contentVisible
    IslandEnvironment.touchMode: model && model.touchMode ? true : false
    // The settings preview draws the island without a model behind its text fields.
    IslandEnvironment.assistant: model && model.assistant ? model.assistant : null

    HoverHandler { id: hover; enabled: !open.rehearsing }

    TabStrip {
        id: strip
        objectName: "tabStrip"
        width: parent.width
        height: open.stripHeight
        model: open.model
        rehearsing: open.rehearsing
    }

    OpenContent {
        id: content
        objectName: "openContent"
        readonly property real sidePadding: open.model ? IslandChrome.horizontalPadding(open.model.dropTargeted,
                                                                                          open.model.expanded) : 16
        x: sidePadding
        y: strip.height + (open.model ? IslandChrome.topPadding(open.model.collapsedSize.height) : 8)
        width: parent.width - 2 * sidePadding
        height: parent.height - y - 16
        model: open.model
        // A sideways swipe at either end of the tab row pulls the page a little.
        transform: Translate { x: open.model && open.model.tabRubber ? open.model.tabRubber : 0 }
        opacity: open.contentVisible ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: open.reduceMotion ? Theme.motion.reduced.duration
                                            : IslandChrome.springDuration(IslandChrome.ContentSpring) / (open.contentVisible ? 1 : 1.6)
                easing: open.reduceMotion ? Theme.motion.reduced.easing : IslandChrome.springEasing(IslandChrome.ContentSpring)
            }
        }
    }
}
