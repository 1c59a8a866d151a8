import QtQuick
import Skerrow.Design

// The coloured tile of a sidebar row; the row's title speaks for it.
Rectangle {
    id: tile

    property string symbol
    property color tint

    width: 24
    height: 24
    radius: 6
    color: tint
    Accessible.ignored: true

    SymbolIcon {
        anchors.centerIn: parent
        name: tile.symbol
        color: Theme.palette.glyphOn(tile.tint)
        pointSize: Theme.font.iconS.pixelSize
    }
}
