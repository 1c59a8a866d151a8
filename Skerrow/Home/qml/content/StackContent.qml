import QtQuick
import Skerrow.Home

// The stack card of the Home grid; the grid sizes and clips it.
HomeCardPlaceholder {
    property HomeCardSlot cardSlot
    title: cardSlot ? cardSlot.title : ""
}
