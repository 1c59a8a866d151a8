import QtQuick
import Skerrow.Design
import Skerrow.Home
import Skerrow.Home.Cards

// The stay-awake card of the Home grid; the grid sizes and clips it.
AwakeCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.awakeCard : null
    tile: Component {
        HomeWidgetTile {
            symbol: "cup.and.saucer"
            tint: Theme.palette.timer
            size: 20
            radius: 6
        }
    }
}
