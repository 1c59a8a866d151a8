import QtQuick
import Skerrow.Design

// One filter of the Clipboard tab: its symbol, and its title too while it is the current one.
IslandButton {
    id: chip

    property string filterID
    property string title
    property string symbol
    property bool current: false

    objectName: "chip_" + filterID
    Accessible.name: title
    Accessible.selected: current
    contentItem: ChipFace {
        title: chip.title
        symbol: chip.symbol
        current: chip.current
    }
    IslandHelp {
        text: chip.title
    }
}
