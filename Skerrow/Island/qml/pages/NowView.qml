import QtQuick
import Skerrow.Island

// Home's grid of cards.
PagePlaceholder {
    title: IslandChrome.tabTitle("home")
}
