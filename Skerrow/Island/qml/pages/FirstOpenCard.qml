import QtQuick
import Skerrow.Island

// The first-open checklist on Home.
PagePlaceholder {
    title: IslandChrome.tabTitle("home")
}
