import QtQuick
import Skerrow.Clipboard
import Skerrow.Island as Island

// The Clipboard page, over the clipboard's page model that the island model carries.
Item {
    id: wrapper

    // The island model, which every page is given.
    property Island.IslandSurface model: null
    readonly property var page: (wrapper.model && wrapper.model.pages && wrapper.model.pages.clipboard) || null

    // The ages are told again only while the page is there.
    Component.onCompleted: if (page) page.setShown(true)
    Component.onDestruction: if (page) page.setShown(false)
    onPageChanged: if (page) page.setShown(true)

    ClipboardTab {
        anchors.fill: parent
        model: wrapper.page
    }
}
