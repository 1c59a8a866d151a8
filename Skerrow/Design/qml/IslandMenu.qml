import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design

// The island's pop-up menu: the raised surface with a rim, and entries in body type. It opens inside the open
// island, whose shape cuts off whatever lies beyond its edge: it moves in to stay there, and a menu taller than the
// island scrolls. A submenu opens over its menu, inside the island too, given the same `space`.
Controls.Menu {
    id: menu

    // The island's space, found from the item the menu is declared in; a submenu is handed its menu's.
    property Item space: parent ? parent.IslandEnvironment.spaceItem : null

    // The window's margins that leave only the space, 8 inside its edges.
    function keepInside() {
        const window = menu.space ? menu.space.Window.window : null
        if (!window) return
        const shown = menu.space.mapToItem(null, 0, 0, menu.space.width, menu.space.height)
        menu.topMargin = shown.y + 8
        menu.leftMargin = shown.x + 8
        menu.bottomMargin = window.height - shown.y - shown.height + 8
        menu.rightMargin = window.width - shown.x - shown.width + 8
    }

    onAboutToShow: keepInside()
    // Not modal: a modal menu would take the pointer's hover from the island's controls beside it.
    modal: false
    topPadding: 4
    bottomPadding: 4
    cascade: false
    // A submenu's entry looks like the others.
    delegate: IslandMenuItem {}
    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: contentHeight > height
        clip: true
        currentIndex: menu.currentIndex
        Controls.ScrollIndicator.vertical: Controls.ScrollIndicator {}
    }
    background: Rectangle {
        implicitWidth: 236
        radius: 8
        color: Theme.palette.surface
        border.color: Theme.palette.border
        border.width: 1
    }
}
