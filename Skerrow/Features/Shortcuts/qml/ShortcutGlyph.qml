import QtQuick
import Skerrow.Design

// The square symbol plate of a tile without a picture of its own: orange-tinted while its function is on, the
// symbol in the warning colour when its file is gone (that colour wins over the on colour).
Rectangle {
    id: glyph

    property string symbol
    property bool on: false
    property bool warning: false

    width: 52
    height: 52
    radius: 13
    color: on ? Qt.rgba(Theme.palette.timer.r, Theme.palette.timer.g, Theme.palette.timer.b, 0.2)
              : Theme.palette.cardStrong

    SymbolIcon {
        objectName: "glyphSymbol"
        anchors.centerIn: parent
        width: Theme.font.iconL.pixelSize
        height: width
        pointSize: Theme.font.iconL.pixelSize
        name: glyph.symbol
        color: glyph.warning ? Theme.palette.warning : glyph.on ? Theme.palette.timer : Theme.palette.text2
    }
}
