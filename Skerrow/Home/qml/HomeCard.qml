import QtQuick
import Skerrow.Design
import Skerrow.Home

// One card of the Home grid at its cells: the widget's content, clipped to the grid's rounded corners. While Home
// is edited the whole card moves by dragging, the badge removes it and the corner handle resizes it.
Item {
    id: card

    property HomeCardSlot cardSlot
    property HomeModel home: null
    property bool editing: false
    // Seconds of the wiggle's clock, shared by every card so that neighbours swing in opposite phase.
    property real wiggleClock: 0
    readonly property bool wiggling: editing && !Theme.reduceMotion && !moving
    readonly property ThemeAnimation settle: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.settle
    readonly property bool moving: move.active

    objectName: cardSlot ? "homeCard_" + cardSlot.widget : ""
    visible: cardSlot !== null && cardSlot.placed
    x: cardSlot ? cardSlot.x : 0
    y: cardSlot ? cardSlot.y : 0
    width: cardSlot ? cardSlot.width : 0
    height: cardSlot ? cardSlot.height : 0
    z: moving ? 1 : 0
    scale: moving && !Theme.reduceMotion ? 1.03 : 1
    // ±0.6° every 0.26 s, in the opposite phase where column plus row is odd.
    rotation: wiggling && cardSlot
              ? 0.6 * Math.sin(2 * Math.PI * wiggleClock / 0.26 + (cardSlot.flip ? Math.PI : 0)) : 0

    transform: Translate {
        x: card.moving ? move.activeTranslation.x : 0
        y: card.moving ? move.activeTranslation.y : 0
    }

    // A card takes its first place at once, not flying in from the corner; later moves settle.
    property bool settled: false
    onVisibleChanged: if (!visible) settled = false
    onWidthChanged: if (visible && width > 0 && !settled) settling.restart()
    Timer {
        id: settling
        interval: 0
        onTriggered: card.settled = card.visible
    }

    Behavior on x { enabled: card.settled; NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }
    Behavior on y { enabled: card.settled; NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }
    Behavior on width { enabled: card.settled; NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }
    Behavior on height { enabled: card.settled; NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }

    Loader {
        id: content
        anchors.fill: parent
        active: card.visible
        // Taps on a card do nothing while Home is edited.
        enabled: !card.editing
        source: card.cardSlot ? Qt.resolvedUrl("content/" + card.cardSlot.content + ".qml") : ""
        onLoaded: {
            item.cardSlot = card.cardSlot
            // Cards over a model of their own find it on the Home model.
            if ("home" in item) item.home = Qt.binding(() => card.home)
        }
    }

    DragHandler {
        id: move
        enabled: card.editing
        target: null
        dragThreshold: 4
        // A drag cut short by leaving edit mode writes nothing.
        onActiveChanged: {
            if (!active && card.editing && card.home && card.cardSlot)
                card.home.dropCard(card.cardSlot.widget, activeTranslation.x, activeTranslation.y)
        }
    }

    HomeEditBadge {
        objectName: "removeBadge_" + (card.cardSlot ? card.cardSlot.widget : "")
        visible: card.editing
        text: card.home ? card.home.removeTitle : ""
        onRemove: if (card.home && card.cardSlot) card.home.removeCard(card.cardSlot.widget)
    }

    HomeResizeHandle {
        objectName: "resizeHandle_" + (card.cardSlot ? card.cardSlot.widget : "")
        visible: card.editing
        enabled: card.editing
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: card.home !== null && card.cardSlot !== null && card.home.resizing === card.cardSlot.widget
        title: card.home ? card.home.resizeTitle : ""
        help: card.home ? card.home.resizeHelp : ""
        sizeName: card.home && card.cardSlot ? card.home.sizeName(card.cardSlot.w, card.cardSlot.h) : ""
        onMoved: (dx, dy) => { if (card.home && card.cardSlot) card.home.resizeMoved(card.cardSlot.widget, dx, dy) }
        onReleased: (dx, dy, vx, vy) => {
            if (card.editing && card.home && card.cardSlot) card.home.resizeEnded(card.cardSlot.widget, dx, dy, vx, vy)
        }
        onStep: (by) => { if (card.home && card.cardSlot) card.home.resizeStep(card.cardSlot.widget, by) }
        onCanceled: if (card.home && card.cardSlot) card.home.resizeCanceled(card.cardSlot.widget)
    }
}
