import QtQuick
import Skerrow.Island

// The Usage page.
PagePlaceholder {
    title: IslandChrome.tabTitle("usage")
}
