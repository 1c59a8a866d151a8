import QtQuick
import Skerrow.Island
import "../pages"

// The Sessions page.
PagePlaceholder {
    title: IslandChrome.tabTitle("sessions")
}
