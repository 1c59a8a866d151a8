import QtQuick
import Skerrow.Design

// The menu of a right click on Home: one item, "Editar Início".
Rectangle {
    id: menu

    property string title

    signal chosen()
    signal dismissed()

    width: label.implicitWidth + 24
    height: 30
    radius: 8
    color: Theme.palette.surface
    border.color: Theme.palette.border
    border.width: 1
    z: 10

    Text {
        id: label
        anchors.centerIn: parent
        text: menu.title
        font: Theme.font.body
        color: Theme.palette.text
    }

    TapHandler {
        onTapped: menu.chosen()
    }
    Keys.onEscapePressed: menu.dismissed()
}
