import QtQuick
import Skerrow.Island

// The Clipboard page.
PagePlaceholder {
    title: IslandChrome.tabTitle("clipboard")
}
