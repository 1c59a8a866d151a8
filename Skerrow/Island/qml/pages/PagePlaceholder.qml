import QtQuick
import Skerrow.Design
import Skerrow.Island

// A page whose feature is not on this island yet: a plain card filling the page's room, with the page's name.
Item {
    id: placeholder

    // The island model, which every page is given.
    property IslandSurface model: null
    property string title

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: Theme.palette.card
        border.width: 0.5
        border.color: Theme.palette.border
    }
    Text {
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        text: placeholder.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.font.headline
        color: Theme.palette.text3
    }
}
