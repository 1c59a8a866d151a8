import QtQuick
import Skerrow.Design

// The empty tray: one large target to drop files on, or to click for the file picker.
IslandButton {
    id: target

    property bool dropTargeted: false
    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.press

    signal activated()

    Accessible.name: qsTr("Adicionar arquivos")
    onClicked: target.activated()
    scale: dropTargeted && !Theme.reduceMotion ? 1.01 : 1
    Behavior on scale { NumberAnimation { duration: target.motion.duration; easing: target.motion.easing } }

    contentItem: Item {
        implicitWidth: target.width
        implicitHeight: target.height
        EmptyState {
            anchors.fill: parent
            icon: target.dropTargeted ? "arrow.down" : "tray.and.arrow.down"
            title: qsTr("Solte arquivos aqui")
        }
        DashedFrame {
            anchors.fill: parent
            radius: 22
            solid: target.dropTargeted
        }
    }
}
