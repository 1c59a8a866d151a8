import QtQuick
import Skerrow.Design

// The vice look's dark scrim along the horizon, over the lowest 40 % of the open island.
Rectangle {
    Accessible.ignored: true
    gradient: Gradient {
        GradientStop { position: 0.6; color: "transparent" }
        GradientStop {
            position: 1
            color: Qt.rgba(Theme.palette.viceScrim.r, Theme.palette.viceScrim.g, Theme.palette.viceScrim.b, 0.55)
        }
    }
}
