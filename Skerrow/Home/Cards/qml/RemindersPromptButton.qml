import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The capsule that asks for reminders access again, once it was given and then lost; nothing otherwise.
IslandButton {
    id: button

    property RemindersCardModel model
    readonly property bool offered: model !== null && model.prompt !== ""

    objectName: "remindersPrompt"
    visible: offered
    Accessible.name: model ? model.promptHelp : ""
    onClicked: if (model) model.askAgain()
    contentItem: CardPillLabel {
        title: button.model ? button.model.promptTitle : ""
    }
    IslandHelp { text: button.model ? button.model.promptHelp : "" }
}
