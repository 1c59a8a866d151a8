import QtQuick
import Skerrow.Design

// The remove badge at a card's corner while Home is edited.
Rectangle {
    id: badge

    signal remove()

    width: 22
    height: 22
    radius: 11
    color: Theme.palette.surface
    border.color: Theme.palette.border
    border.width: 1

    Rectangle {
        anchors.centerIn: parent
        width: 10
        height: 2
        radius: 1
        color: Theme.palette.text
    }

    TapHandler {
        onTapped: badge.remove()
    }
}
