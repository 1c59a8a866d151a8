import QtQuick
import Skerrow.Island

// The Shortcuts page.
PagePlaceholder {
    title: IslandChrome.tabTitle("shortcuts")
}
