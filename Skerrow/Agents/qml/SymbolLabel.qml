import QtQuick
import Skerrow.Design

// The label of the tab's small symbol buttons: one symbol centred in a 28-point square, all of it the hit area.
Item {
    id: square

    property string symbol
    property color tint: Theme.palette.text3

    implicitWidth: 28
    implicitHeight: 28

    SymbolIcon {
        anchors.centerIn: parent
        name: square.symbol
        pointSize: Theme.font.caption.pixelSize
        color: square.tint
    }
}
