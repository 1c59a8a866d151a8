import QtQuick
import Skerrow.Home
import Skerrow.Home.Cards

// The agents card of the Home grid; the grid sizes and clips it.
AgentsCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.agentsCard : null
}
