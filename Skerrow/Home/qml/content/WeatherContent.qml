import QtQuick
import Skerrow.Design
import Skerrow.Home
import Skerrow.Home.Cards

// The weather card of the Home grid; the grid sizes and clips it.
WeatherCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.weatherCard : null
    tile: Component {
        HomeWidgetTile {
            symbol: "cloud.sun"
            tint: Theme.palette.blue
            size: 20
            radius: 6
        }
    }
}
