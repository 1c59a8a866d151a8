import QtQuick
import Skerrow.Home
import Skerrow.Home.Cards

// The stack card of the Home grid; the grid sizes and clips it. Its members are drawn by their own contents.
StackCard {
    id: stack

    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.stackCard : null
    contentFolder: Qt.resolvedUrl(".")
    onMemberLoaded: (item, widget) => {
        if (!stack.home) return
        const slots = stack.home.cardSlots
        for (let i = 0; i < slots.length; ++i) {
            if (slots[i].widget === widget) item.cardSlot = slots[i]
        }
        if ("home" in item) item.home = Qt.binding(() => stack.home)
    }
}
