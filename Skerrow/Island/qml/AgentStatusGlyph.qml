import QtQuick
import Skerrow.Design
import Skerrow.Island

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
    // fading behind the brightest, the whole turning a twelfth of a turn at a time.
    BusySpinner {
        id: spinner
        objectName: "spinner"
        visible: root.mood === "thinking"
        anchors.centerIn: parent
        width: 10
        height: 10
        color: "#f2f2f2"
        // A step a twelfth of a second, only while it shows: each step redraws the spinner's picture.
        Timer {
            objectName: "spinnerTimer"
            interval: 83
            repeat: true
            running: spinner.visible && !Theme.reduceMotion
            onTriggered: spinner.step = (spinner.step + 1) % spinner.frameCount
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
