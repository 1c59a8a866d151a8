import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The stack card's corner button while Home is edited: it opens the members' menu.
Item {
    id: button

    property StackCardModel model

    objectName: "stackEditMenu"
    width: 28
    height: 28
    Accessible.role: Accessible.Button
    Accessible.name: model ? model.editTitle : ""
    Accessible.onPressAction: menu.popup(button, 0, button.height)

    Rectangle {
        anchors.centerIn: parent
        width: 24
        height: 24
        radius: 12
        color: Theme.palette.surfaceHover
        border.color: Theme.palette.islandBg
        border.width: 1.5
        SymbolIcon {
            anchors.centerIn: parent
            name: "slider.horizontal.3"
            pointSize: Theme.font.micro.pixelSize
            color: Theme.palette.text
        }
    }
    TapHandler {
        onTapped: menu.popup(button, 0, button.height)
    }
    IslandHelp { text: button.model ? button.model.editTitle : "" }

    StackMembersMenu {
        id: menu
        model: button.model
    }
}
