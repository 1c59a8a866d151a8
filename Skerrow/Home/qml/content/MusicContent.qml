import QtQuick
import Skerrow.Home
import Skerrow.Home.Cards

// The music card of the Home grid; the grid sizes and clips it. It wears the tint of the track's artwork.
MusicCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null
    objectName: "musicContent"
    model: home ? home.musicCard : null
    tint: home ? home.musicTint : "transparent"
}
