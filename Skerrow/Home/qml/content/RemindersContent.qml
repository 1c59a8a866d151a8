import QtQuick
import Skerrow.Design
import Skerrow.Home
import Skerrow.Home.Cards

// The reminders card of the Home grid; the grid sizes and clips it.
RemindersCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.remindersCard : null
    tile: Component {
        HomeWidgetTile {
            symbol: "checklist"
            tint: Theme.palette.accent
            size: 20
            radius: 6
        }
    }
}
