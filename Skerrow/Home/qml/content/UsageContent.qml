import QtQuick
import Skerrow.Home
import Skerrow.Home.Cards

// The usage card of the Home grid; the grid sizes and clips it.
UsageCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.usageCard : null
}
