import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design

// The island's pop-up menu: the raised surface with a rim, and entries in body type. It opens inside the open
// island, whose shape would cut off whatever lay beyond its edge.
Controls.Menu {
    id: menu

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

    // Not modal: a modal menu would take the pointer's hover from the island's controls beside it.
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
