import QtQuick
import Skerrow.Design

// The help bubble of one control: put it inside the control. Once the pointer has rested on the control for the
// centre's wait, a one-line capsule fades in 30 points above it (below with `below`, or when the control sits
// less than 76 points below the island's top), moved in where it would cross the island's side. One bubble is up
// at a time.
Item {
    id: help

    property string text
    property bool below: false

    readonly property string helpId: IslandHelpCenter.makeId()
    // The bubble is drawn; it follows the centre's choice.
    property bool shown: false
    property bool nearTop: false
    readonly property bool placeBelow: below || nearTop
    // How far the bubble moves from the control's centre to stay inside the island.
    property real shift: 0
    // The bubble's capsule is made.
    property bool made: false

    anchors.fill: parent

    function measure() {
        const space = IslandEnvironment.spaceItem
        const at = help.mapToItem(space, 0, 0)
        nearTop = at.y < 76
        const wanted = at.x + (help.width - bubble.width) / 2
        const room = (space ? space.width : help.Window.width) - bubble.width - 8
        shift = Math.max(8, Math.min(wanted, room)) - wanted
    }

    function pointerChanged() {
        wait.stop()
        if (!hover.hovered) {
            IslandHelpCenter.hide(helpId)
            return
        }
        measure()
        wait.interval = IslandHelpCenter.delayBeforeShowing()
        wait.start()
    }

    function follow() {
        const active = IslandHelpCenter.active === helpId
        if (active === shown) return
        const animate = !Theme.reduceMotion && !IslandHelpCenter.replacing
        if (active) made = true
        fade.stop()
        shown = active
        if (animate) {
            fade.animation = active ? Theme.motion.fast : Theme.motion.hover
            fade.to = active ? 1 : 0
            fade.start()
        } else {
            bubble.opacity = active ? 1 : 0
        }
    }

    function leave() {
        wait.stop()
        IslandHelpCenter.hide(helpId)
        fade.stop()
        shown = false
        bubble.opacity = 0
    }

    onVisibleChanged: if (!visible) leave()
    Component.onDestruction: leave()

    HoverHandler {
        id: hover
        onHoveredChanged: help.pointerChanged()
    }
    Timer {
        id: wait
        onTriggered: {
            help.made = true
            help.measure()
            IslandHelpCenter.show(help.helpId)
        }
    }
    Connections {
        target: IslandHelpCenter
        function onActiveChanged() { help.follow() }
    }
    Binding {
        target: help.parent
        property: "z"
        value: 10
        when: help.shown
    }
    // The control carries the text as its accessibility hint; the bubble itself is not read out.
    Binding {
        target: help.parent
        property: "Accessible.description"
        value: help.text
    }

    NumberAnimation {
        id: fade
        property ThemeAnimation animation: Theme.motion.fast
        target: bubble
        property: "opacity"
        duration: animation.duration
        easing: animation.easing
    }

    Item {
        id: bubble
        objectName: "helpBubble"
        visible: opacity > 0
        Accessible.ignored: true
        opacity: 0
        width: face.width
        height: face.height
        x: (help.width - width) / 2 + help.shift
        y: help.placeBelow ? help.height - height + 30 : -30

        // Made the first time the bubble is to show, then kept: an open island holds dozens of controls with help,
        // and most bubbles are never shown.
        Loader {
            id: face
            active: help.made
            // The linter of this Qt cannot follow ids into a component.
            // qmllint disable unqualified
            sourceComponent: Item {
                width: capsule.width
                height: capsule.height
                SoftShadow {
                    anchors.fill: capsule
                    anchors.margins: -spread
                    radius: capsule.radius
                    blur: 8
                    offsetY: 2
                    color: Qt.rgba(0, 0, 0, 0.4)
                }
                Rectangle {
                    id: capsule
                    width: label.implicitWidth + 16
                    height: label.implicitHeight + 8
                    radius: height / 2
                    color: Theme.palette.surfaceHover
                    border.width: 0.5
                    border.color: Theme.palette.border
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: help.text
                        font: Theme.font.caption
                        color: Theme.palette.text
                        textFormat: Text.PlainText
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
