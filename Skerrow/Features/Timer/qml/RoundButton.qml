import QtQuick
import Skerrow.Design

// A round 44-point button of the timer cards: a symbol on a filled circle, its label read aloud and shown as help.
IslandButton {
    id: button

    property string symbol
    property string label
    property color fill: Theme.palette.timerCancelFill
    property color iconColor: Theme.palette.timer

    objectName: "round_" + label
    implicitWidth: 44
    implicitHeight: 44
    Accessible.name: label
    contentItem: Item {
        implicitWidth: 44
        implicitHeight: 44
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.fill
        }
        SymbolIcon {
            anchors.centerIn: parent
            name: button.symbol
            color: button.iconColor
            pointSize: Theme.font.iconL.pixelSize
        }
    }
    IslandHelp { text: button.label }
}
