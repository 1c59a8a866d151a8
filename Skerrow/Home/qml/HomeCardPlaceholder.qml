import QtQuick
import Skerrow.Design

// A card whose feature is not built yet: the card look with the widget's title, at the card's real size.
IslandCard {
    id: placeholder

    property string title

    Text {
        anchors.centerIn: parent
        width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        text: placeholder.title
        font: Theme.font.rowTitle
        color: Theme.palette.text3
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
}
