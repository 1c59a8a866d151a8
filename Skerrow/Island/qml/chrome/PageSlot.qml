import QtQuick
import Skerrow.Design
import Skerrow.Island
import "../pages"
import "../sessions"

// One page of the open island, made afresh each time its tab is entered. It enters from the side of the move
// and leaves toward the other side, both fading; under Reduce Motion it only fades.
Item {
    id: slot

    property IslandSurface model: null
    // The page's name (see IslandChrome.page).
    property string page
    // Where it comes from: 16 points to the side of the move, 0 under Reduce Motion.
    property real dx: 0
    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.fast : Theme.motion.settle
    property bool leaving: false

    signal gone()

    function enter() {
        dx = 0
        opacity = 1
    }
    function leave(direction) {
        dx = Theme.reduceMotion ? 0 : -IslandChrome.entryOffset(direction)
        opacity = 0
        leaving = true
        removal.start()
    }

    // Once it has faded out on leaving, it is neither drawn nor read out while it waits to go.
    visible: !leaving || opacity > 0
    transform: Translate { x: slot.dx }
    Behavior on dx { NumberAnimation { duration: slot.motion.duration; easing: slot.motion.easing } }
    Behavior on opacity { NumberAnimation { duration: slot.motion.duration; easing: slot.motion.easing } }

    Timer {
        id: removal
        interval: slot.motion.duration
        onTriggered: slot.gone()
    }

    Loader {
        objectName: "page-" + slot.page
        anchors.fill: parent
        sourceComponent: {
            switch (slot.page) {
            case "tray": return tray
            case "clipboard": return clipboard
            case "sessions": return sessions
            case "usage": return usage
            case "timer": return timer
            case "shortcuts": return shortcuts
            }
            return home
        }
        onLoaded: if (item.hasOwnProperty("model")) item.model = Qt.binding(() => slot.model)
    }

    Component { id: home; HomeBranch {} }
    Component { id: tray; TrayView {} }
    Component { id: clipboard; ClipboardView {} }
    Component { id: sessions; SessionsPage {} }
    Component { id: usage; UsageView {} }
    Component { id: timer; TimerView {} }
    Component { id: shortcuts; ShortcutsView {} }
}
