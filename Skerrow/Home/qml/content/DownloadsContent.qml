import QtQuick
import Skerrow.Design
import Skerrow.Home
import Skerrow.Home.Cards

// The downloads card of the Home grid; the grid sizes and clips it.
DownloadsCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.downloadsCard : null
    interactive: home ? !home.editing : false
    tile: Component {
        HomeWidgetTile {
            symbol: "arrow.down.circle"
            tint: Theme.palette.blue
            size: 20
            radius: 6
        }
    }
}
