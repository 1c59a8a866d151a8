import QtQuick
import Skerrow.Design

// The remove badge on a card's top-leading corner while Home is edited; it overhangs the corner by 8 points.
IslandButton {
    id: badge

    signal remove()

    x: -8
    y: -8
    width: 28
    height: 28
    Accessible.name: text

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 24
            height: 24
            radius: 12
            color: Theme.palette.surfaceHover
            border.color: Theme.palette.islandBg
            border.width: 1.5
        }
        Rectangle {
            anchors.centerIn: parent
            width: 9
            height: 2
            radius: 1
            color: Theme.palette.text
        }
    }
    onClicked: badge.remove()

    IslandHelp { text: badge.text }
}
