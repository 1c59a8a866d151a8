import QtQuick
import Skerrow.Design
import Skerrow.Home
import Skerrow.Home.Cards

// The daySummary card of the Home grid; the grid sizes and clips it.
DaySummaryCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.daySummaryCard : null
    tile: Component {
        HomeWidgetTile {
            symbol: "sparkles"
            tint: Theme.palette.accent
            size: 20
            radius: 6
        }
    }
}
