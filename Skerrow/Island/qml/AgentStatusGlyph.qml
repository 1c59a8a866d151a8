import QtQuick
import Skerrow.Design

// The agents' mood: a small spinner while one works, a warning dot while one waits, a check mark when done,
// nothing when idle.
Item {
    id: root

    // "idle", "thinking", "approval" or "done".
    property string mood: "idle"

    visible: mood !== "idle"
    width: visible ? 18 : 0
    height: 18
    Accessible.ignored: true

    // The desktop's small busy spinner as a dark control draws it: twelve light spokes round a 10-point circle,
    // fading behind the brightest, the whole turning on a twelfth of a turn at a time.
    Item {
        id: spinner
        objectName: "spinner"
        visible: root.mood === "thinking"
        anchors.centerIn: parent
        width: 10
        height: 10
        property int step: 0
        rotation: step * 30
        // A step a twelfth of a second, only while it shows: each step redraws the window.
        Timer {
            objectName: "spinnerTimer"
            interval: 83
            repeat: true
            running: spinner.visible && !Theme.reduceMotion
            onTriggered: spinner.step = (spinner.step + 1) % 12
        }
        Repeater {
            model: 12
            Rectangle {
                id: spoke
                required property int index
                x: 4.25
                width: 1.5
                height: 3
                radius: 0.75
                color: "#f2f2f2"
                antialiasing: true
                opacity: 1 - 0.72 * (11 - spoke.index) / 11
                transform: Rotation {
                    origin.x: 0.75
                    origin.y: 5
                    angle: spoke.index * 30
                }
            }
        }
    }
    Rectangle {
        visible: root.mood === "approval"
        anchors.centerIn: parent
        width: 8
        height: 8
        radius: 4
        color: Theme.palette.warning
    }
    SymbolIcon {
        visible: root.mood === "done"
        anchors.centerIn: parent
        name: "checkmark.circle.fill"
        color: Theme.palette.success
        pointSize: Theme.font.caption.pixelSize
    }
}
