import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design
import Skerrow.Shortcuts

// The island's pop-up menu: the raised surface with a rim, and entries in body type. It opens inside the open
// island, whose shape would cut off whatever lay beyond its edge.
Controls.Menu {
    id: menu

    // Told while the menu is up: the island stays open under it, though the pointer over the menu is no longer
    // over the island. Its closing is told a turn later, so that a submenu taking its place opens first and the
    // island is held throughout.
    property ShortcutsPageModel page
    property bool told: false
    property Timer letGo: Timer {
        interval: 0
        onTriggered: menu.tell(false)
    }

    function tell(shown) {
        if (shown === told) return
        told = shown
        if (page) page.menuShown(shown)
    }
    onOpened: {
        letGo.stop()
        tell(true)
    }
    onClosed: letGo.restart()
    Component.onDestruction: tell(false)

    // Opens at a point of `item`, moved in to stay within the island.
    function openAt(item, x, y) {
        const space = IslandEnvironment.spaceItem
        if (!space) {
            menu.popup(item, x, y)
            return
        }
        const at = item.mapToItem(space, x, y)
        const left = Math.max(8, Math.min(at.x, space.width - menu.width - 8))
        const top = Math.max(8, Math.min(at.y, space.height - menu.implicitHeight - 8))
        const local = item.mapFromItem(space, left, top)
        menu.popup(item, local.x, local.y)
    }

    // Not modal: a modal menu would take the pointer's hover from the island, which would then close under it.
    modal: false
    topPadding: 4
    bottomPadding: 4
    // A submenu opens over its menu, inside the island, not beside it.
    cascade: false
    // A submenu's entry looks like the others.
    delegate: ShortcutsMenuItem {}
    background: Rectangle {
        implicitWidth: 236
        radius: 8
        color: Theme.palette.surface
        border.color: Theme.palette.border
        border.width: 1
    }
}
