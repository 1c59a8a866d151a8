import QtQuick
import Skerrow.Island
import Skerrow.Tray

// The Tray page, over the tray's page model that the island model carries.
Item {
    id: wrapper

    // The island model, which every page is given.
    property IslandSurface model: null

    TrayTab {
        anchors.fill: parent
        model: wrapper.model && wrapper.model.pages ? wrapper.model.pages.tray : null
        dropTargeted: wrapper.model ? wrapper.model.dropTargeted : false
    }
}
