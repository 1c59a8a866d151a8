import QtQuick
import Skerrow.Island

// The Tray page.
PagePlaceholder {
    title: IslandChrome.tabTitle("tray")
}
