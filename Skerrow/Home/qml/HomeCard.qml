import QtQuick
import Skerrow.Design
import Skerrow.Home
import Skerrow.Home.Cards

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
    // Below its least size a card's content is not legible: the card stands for its widget by the symbol,
    // and by the title where its words fit. The content stays loaded, so it keeps its state for a larger cell.
    // Some contents need more room than others: a small cell shows their symbol too.
    readonly property real leastWidth: cardSlot && (cardSlot.widget === "stack" || cardSlot.widget === "board") ? 130
                                                                                                             : 100
    readonly property real leastHeight: {
        switch (cardSlot ? cardSlot.widget : "") {
        case "calendar": case "mirror": case "reminders": case "downloads": case "awake": case "board": return 80
        default: return 0
        }
    }
    readonly property bool glyph: width < leastWidth || height < leastHeight

    objectName: cardSlot ? "homeCard_" + cardSlot.widget : ""
    visible: cardSlot !== null && cardSlot.placed
    x: cardSlot ? cardSlot.x : 0
    y: cardSlot ? cardSlot.y : 0
    width: cardSlot ? cardSlot.width : 0
    height: cardSlot ? cardSlot.height : 0
    z: moving ? 1 : 0
    scale: moving && !Theme.reduceMotion ? 1.03 : 1
    // ±0.6° every 0.26 s, in the opposite phase where column plus row is odd.
    rotation: wiggling && cardSlot && home ? home.wiggleAngle(wiggleClock, cardSlot.flip) : 0

    transform: Translate {
        x: card.moving ? move.moved.x : 0
        y: card.moving ? move.moved.y : 0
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
        visible: !card.glyph
        // Taps on a card do nothing while Home is edited.
        enabled: !card.editing
        source: card.cardSlot ? Qt.resolvedUrl("content/" + card.cardSlot.content + ".qml") : ""
        onLoaded: {
            item.cardSlot = card.cardSlot
            // Cards over a model of their own find it on the Home model.
            if ("home" in item) item.home = Qt.binding(() => card.home)
        }
    }

    // Made only while the card is shown in a cell too small for its content (a cell not laid out yet has no
    // size): most cards never show it.
    Loader {
        anchors.fill: parent
        // From the sizes themselves: `glyph` may not have followed a size that has just changed.
        active: card.visible && card.width > 0 && card.height > 0
                && (card.width < card.leastWidth || card.height < card.leastHeight)
        visible: active
        // The linter of this Qt cannot follow ids into a component.
        // qmllint disable unqualified
        sourceComponent: IslandCard {
            objectName: "homeCardGlyph"
            Accessible.role: Accessible.StaticText
            Accessible.name: card.cardSlot ? card.cardSlot.title : ""

            Column {
                anchors.centerIn: parent
                width: parent.width - 8
                spacing: 4
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: card.cardSlot ? card.cardSlot.symbol : ""
                    pointSize: Theme.font.iconL.pixelSize
                    color: Theme.palette.text2
                }
                WordsText {
                    width: parent.width
                    visible: fits && card.height >= 64
                    horizontalAlignment: Text.AlignHCenter
                    text: card.cardSlot ? card.cardSlot.title : ""
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    maximumLineCount: 2
                }
            }
        }
        // qmllint enable unqualified
    }

    DragHandler {
        id: move
        // From the press, in the scene: the handler's own translation misses the move that starts the drag, and
        // a release right after it.
        readonly property point moved: Qt.point(centroid.scenePosition.x - centroid.scenePressPosition.x,
                                                centroid.scenePosition.y - centroid.scenePressPosition.y)
        enabled: card.editing
        target: null
        dragThreshold: 4
        // A drag cut short by leaving edit mode writes nothing.
        onActiveChanged: {
            if (!active && card.editing && card.home && card.cardSlot)
                card.home.dropCard(card.cardSlot.widget, moved.x, moved.y)
        }
    }

    // The edit decorations exist only while Home is edited. The linter of this Qt cannot follow ids into a
    // component.
    // qmllint disable unqualified
    Loader {
        active: card.editing
        visible: active
        sourceComponent: HomeEditBadge {
            objectName: "removeBadge_" + (card.cardSlot ? card.cardSlot.widget : "")
            text: card.home ? card.home.removeTitle : ""
            onRemove: if (card.home && card.cardSlot) card.home.removeCard(card.cardSlot.widget)
        }
    }

    // The stack's members are chosen from its corner while Home is edited.
    Loader {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 4
        active: card.editing && card.cardSlot !== null && card.cardSlot.widget === "stack"
        visible: active
        sourceComponent: StackEditMenu {
            model: card.home ? card.home.stackCard : null
        }
    }

    Loader {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 32
        height: 32
        active: card.editing
        visible: active
        sourceComponent: HomeResizeHandle {
            objectName: "resizeHandle_" + (card.cardSlot ? card.cardSlot.widget : "")
            active: card.home !== null && card.cardSlot !== null && card.home.resizing === card.cardSlot.widget
            title: card.home ? card.home.resizeTitle : ""
            help: card.home ? card.home.resizeHelp : ""
            sizeName: card.home && card.cardSlot ? card.home.sizeName(card.cardSlot.w, card.cardSlot.h) : ""
            onMoved: (dx, dy) => { if (card.home && card.cardSlot) card.home.resizeMoved(card.cardSlot.widget, dx, dy) }
            onReleased: (dx, dy, vx, vy) => {
                if (card.editing && card.home && card.cardSlot)
                    card.home.resizeEnded(card.cardSlot.widget, dx, dy, vx, vy)
            }
            onStep: (by) => { if (card.home && card.cardSlot) card.home.resizeStep(card.cardSlot.widget, by) }
            onCanceled: if (card.home && card.cardSlot) card.home.resizeCanceled(card.cardSlot.widget)
        }
    }
    // qmllint enable unqualified
}
