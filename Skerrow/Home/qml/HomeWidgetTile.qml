import QtQuick
import Skerrow.Design

// The square tile of a Home widget: its symbol at half the tile's size on its colour, a little lighter at the top.
Item {
    id: tile

    property string symbol
    property color tint: Theme.palette.accent
    property real size: 22
    property real radius: 6

    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.85) }
            GradientStop { position: 1; color: tile.tint }
        }
    }
    SymbolIcon {
        objectName: "tileSymbol"
        anchors.centerIn: parent
        name: tile.symbol
        color: Theme.palette.glyphOn(tile.tint)
        pointSize: tile.size * 0.5
    }
}
