import QtQuick
import Skerrow.Design

// A choice chip: a capsule, in the timer colour when chosen.
IslandButton {
    id: chip

    property string label
    property bool chosen: false
    property int chipHeight: 28
    property int sidePadding: 16
    property font labelFont: Theme.font.body
    property color idleFill: Theme.palette.cardStrong

    objectName: "chip_" + label
    Accessible.name: label
    Accessible.selected: chosen
    contentItem: Capsule {
        text: chip.label
        font: chip.labelFont
        textColor: chip.chosen ? Theme.palette.timer : Theme.palette.text2
        sidePadding: chip.sidePadding
        minHeight: chip.chipHeight
        color: chip.chosen ? Qt.alpha(Theme.palette.timer, 0.2) : chip.idleFill
    }
}
