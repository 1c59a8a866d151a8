import QtQuick
import Skerrow.Island

// The Timer page.
PagePlaceholder {
    title: IslandChrome.tabTitle("timer")
}
