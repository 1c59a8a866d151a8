import QtQuick
import Skerrow.Island
import Skerrow.Timer

// The Timer page, over the timer's page model that the island model carries.
Item {
    id: wrapper

    // The island model, which every page is given.
    property IslandSurface model: null

    TimerTab {
        anchors.fill: parent
        model: wrapper.model && wrapper.model.pages ? wrapper.model.pages.timer : null
        onKeyboardRequested: if (wrapper.model) wrapper.model.requestKeyboard(true)
    }
}
