import QtQuick
import Skerrow.Home
import Skerrow.Home.Cards

// The system card of the Home grid; the grid sizes and clips it. It samples while Home is on screen.
SystemCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.systemCard : null
    shown: home !== null && home.onScreen && visible
}
