import QtQuick
import Skerrow.Design
import Skerrow.Home

// One card of the Home grid at its cells: the widget's content, clipped to the grid's rounded corners.
Item {
    id: card

    property HomeCardSlot cardSlot
    readonly property ThemeAnimation settle: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.settle

    objectName: cardSlot ? "homeCard_" + cardSlot.widget : ""
    visible: cardSlot !== null && cardSlot.placed
    x: cardSlot ? cardSlot.x : 0
    y: cardSlot ? cardSlot.y : 0
    width: cardSlot ? cardSlot.width : 0
    height: cardSlot ? cardSlot.height : 0

    Behavior on x { NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }
    Behavior on y { NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }
    Behavior on width { NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }
    Behavior on height { NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }

    Loader {
        id: content
        anchors.fill: parent
        active: card.visible
        source: card.cardSlot ? Qt.resolvedUrl("content/" + card.cardSlot.content + ".qml") : ""
        onLoaded: item.cardSlot = card.cardSlot
    }
}
