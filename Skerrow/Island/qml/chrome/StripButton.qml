import QtQuick
import Skerrow.Design

// An icon button of the tab strip: a symbol in a 28-point square that takes the clicks, with its help below.
IslandButton {
    id: button

    property string symbol
    property color tint: Theme.palette.text3
    property string label
    property string help
    // Degrees the symbol is turned by.
    property real turn: 0

    width: 28
    height: 28
    Accessible.name: label
    contentItem: Item {
        implicitWidth: 28
        implicitHeight: 28
        SymbolIcon {
            anchors.centerIn: parent
            width: 14
            height: 14
            rotation: button.turn
            name: button.symbol
            pointSize: Theme.font.chrome.pixelSize
            color: button.tint
        }
    }
    IslandHelp { text: button.help; below: true }
}
