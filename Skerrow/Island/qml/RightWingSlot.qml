import QtQuick
import Skerrow.Design
import Skerrow.Island

// One slot of the closed island's right side. An item of another id fades in over the last one fading out, and
// an item that comes or goes fades too; the same id only redraws in place.
Item {
    id: root

    // The face model's item; absent while the slot holds nothing.
    property wingItem item
    // Names the wing on show; the one leaving takes the name with "Leaving" after it.
    property string wingName: ""
    readonly property bool present: item.present
    readonly property string itemId: item.id
    readonly property ThemeAnimation fadeMotion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fade

    // While one leaves, the slot keeps room for the wider of the two so neither spills into its neighbour.
    implicitWidth: Math.max(current.implicitWidth, leave.running ? leaving.implicitWidth : 0)
    implicitHeight: current.implicitHeight
    visible: present || leave.running

    property bool shownPresent: false
    property string shownId: ""
    // Reads the item itself: `present` and `itemId` may not have followed it yet.
    onItemChanged: {
        const comes = item.present
        const id = item.id
        if (comes && shownPresent && id === shownId) {
            current.item = item
            return
        }
        if (shownPresent) {
            leaving.item = current.item
            leaving.opacity = current.opacity
            fade(leave)
        }
        current.item = item
        shownPresent = comes
        shownId = id
        if (comes) fade(enter)
    }
    // Takes the theme's fade as it starts: bound, it would follow the theme away while the window closes.
    function fade(animation) {
        if (fadeMotion) {
            animation.duration = fadeMotion.duration
            animation.easing = fadeMotion.easing
        }
        animation.restart()
    }
    Component.onCompleted: {
        current.item = item
        shownPresent = present
        shownId = itemId
    }

    RightWing {
        id: current
        objectName: root.wingName
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }

    RightWing {
        id: leaving
        objectName: root.wingName + "Leaving"
        visible: leave.running
        enabled: false
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true
    }
    NumberAnimation {
        id: leave
        target: leaving
        property: "opacity"
        to: 0
    }
    NumberAnimation {
        id: enter
        target: current
        property: "opacity"
        from: 0
        to: 1
    }
}
