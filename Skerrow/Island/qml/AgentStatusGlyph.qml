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

    Item {
        objectName: "spinner"
        visible: root.mood === "thinking"
        anchors.centerIn: parent
        width: 12
        height: 12
        RotationAnimation on rotation {
            running: root.mood === "thinking" && root.visible && !Theme.reduceMotion
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
        Repeater {
            model: 8
            Rectangle {
                required property int index
                x: 5 + 4.5 * Math.sin(index * Math.PI / 4)
                y: 5 - 4.5 * Math.cos(index * Math.PI / 4)
                width: 2
                height: 2
                radius: 1
                color: Theme.palette.text2
                opacity: 0.3 + 0.7 * index / 7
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
