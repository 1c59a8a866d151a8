import QtQuick
import Skerrow.Home
import Skerrow.Timer

// The timer card of the Home grid; the grid sizes and clips it.
TimerHomeCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.timerCard : null
}
