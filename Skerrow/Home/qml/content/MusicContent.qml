import QtQuick
import Skerrow.Home

// The music card of the Home grid; the grid sizes and clips it. It wears the tint of the track's artwork.
HomeCardPlaceholder {
    property HomeCardSlot cardSlot
    property HomeModel home: null
    objectName: "musicContent"
    title: cardSlot ? cardSlot.title : ""
    tint: home ? home.musicTint : "transparent"
}
