import QtQuick
import Skerrow.Design

// One of the tab's tools (mirror, teleprompter, region watch): its glyph, never on, and its name in caption type.
IslandButton {
    id: tile

    property string title
    property string symbol
    property string help

    Accessible.name: title
    contentItem: TileLabel {
        title: tile.title
        caption: true
        ShortcutGlyph { symbol: tile.symbol }
    }
    IslandHelp { text: tile.help }
}
