import QtQuick
import Skerrow.Home

// The calendar card of the Home grid; the grid sizes and clips it.
HomeCardPlaceholder {
    property HomeCardSlot cardSlot
    title: cardSlot ? cardSlot.title : ""
}
