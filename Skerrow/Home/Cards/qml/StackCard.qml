import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The smart stack: one member's card at a time, full height, with a column of page dots beside it. It turns to
// the member that becomes relevant, and steps with a dot, the wheel or a swipe. The member's content comes from
// `contentFolder`; `memberLoaded` hands each new one to whoever sets it up.
ScrollStep {
    id: card

    property StackCardModel model
    property url contentFolder
    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.settle
    property string drawn: ""
    property Loader front: first

    property bool placedOnce: false

    signal memberLoaded(Item item, string widget)

    objectName: "stackCard"
    active: model !== null && model.scrollActive
    onStepped: (delta) => { if (card.model) card.model.scrollStep(delta) }

    // The new member rises in from below going forward while the old one leaves upward; the reverse going back.
    // Under reduced motion both fade in place.
    function showMember() {
        const widget = model ? model.shown : ""
        if (widget === drawn) return
        const leaving = front
        const entering = front === first ? second : first
        const rise = Theme.reduceMotion ? 0 : area.height * (model.forward ? 1 : -1)
        drawn = widget
        entering.widget = widget
        entering.source = widget ? Qt.resolvedUrl(contentFolder + model.shownContent + ".qml") : ""
        front = entering
        change.stop()
        // The first member stands at once.
        if (!placedOnce) {
            placedOnce = true
            entering.y = 0
            entering.opacity = 1
            return
        }
        enterMove.from = rise
        leaveMove.to = -rise
        change.leaving = leaving
        change.entering = entering
        change.start()
    }

    Component.onCompleted: showMember()
    onModelChanged: showMember()
    Connections {
        target: card.model
        function onChanged() { card.showMember() }
    }

    Item {
        id: area
        width: Math.max(0, card.width - (dots.visible ? 18 : 0))
        height: card.height
        clip: true

        Loader {
            id: first
            property string widget
            objectName: "stackMember_" + widget
            width: area.width
            height: area.height
            onLoaded: card.memberLoaded(item, widget)
        }
        Loader {
            id: second
            property string widget
            objectName: "stackMember_" + widget
            width: area.width
            height: area.height
            opacity: 0
            onLoaded: card.memberLoaded(item, widget)
        }
    }

    ParallelAnimation {
        id: change
        property Loader leaving: null
        property Loader entering: null
        NumberAnimation { id: enterMove; target: change.entering; property: "y"; to: 0; duration: card.motion.duration; easing: card.motion.easing }
        NumberAnimation { target: change.entering; property: "opacity"; from: 0; to: 1; duration: card.motion.duration; easing: card.motion.easing }
        NumberAnimation { id: leaveMove; target: change.leaving; property: "y"; from: 0; duration: card.motion.duration; easing: card.motion.easing }
        NumberAnimation { target: change.leaving; property: "opacity"; to: 0; duration: card.motion.duration; easing: card.motion.easing }
        onFinished: if (change.leaving && change.leaving !== card.front) {
            change.leaving.source = ""
            change.leaving.widget = ""
        }
    }

    Column {
        id: dots
        objectName: "stackDots"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: card.model !== null && card.model.showsDots
        enabled: card.model !== null && card.model.interactive
        // The linter of this Qt cannot follow ids into a delegate.
        // qmllint disable unqualified
        Repeater {
            model: card.model ? card.model.dots : []
            delegate: Item {
                id: dot
                required property var modelData
                objectName: "stackDot_" + modelData.widget
                width: 14
                height: 28
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                Accessible.selected: modelData.shown
                Accessible.onPressAction: card.model.tapDot(dot.modelData.widget)
                Rectangle {
                    anchors.centerIn: parent
                    width: 6
                    height: dot.modelData.shown ? 14 : 6
                    radius: 3
                    color: dot.modelData.shown ? Theme.palette.text : Theme.palette.text3
                    Behavior on height { NumberAnimation { duration: card.motion.duration; easing: card.motion.easing } }
                }
                TapHandler {
                    onTapped: card.model.tapDot(dot.modelData.widget)
                }
                IslandHelp { text: dot.modelData.title }
            }
        }
        // qmllint enable unqualified
    }

    // The members' menu of a right click; the Home page's own menu stays away.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        enabled: card.model !== null && card.model.interactive
        onClicked: (mouse) => menu.popup(card, mouse.x, mouse.y)
    }
    StackMembersMenu {
        id: menu
        model: card.model
    }
}
