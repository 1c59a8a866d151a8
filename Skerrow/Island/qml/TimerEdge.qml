import QtQuick
import Skerrow.Design
import Skerrow.Island

// A running countdown or stopwatch as thin bars along the closed island's bottom edge, one under each wing with
// the notch left free. It takes no pointer.
Item {
    id: root

    property IslandFace face: null
    property real wing: 72

    readonly property real fraction: face ? face.timerFraction : -1
    readonly property timerEdgeBar leftBar: face ? face.edgeBar(width, wing, fraction, 0) : noBar
    readonly property timerEdgeBar rightBar: face ? face.edgeBar(width, wing, fraction, 1) : noBar
    property timerEdgeBar noBar

    Accessible.ignored: true

    component EdgeBar: Item {
        property timerEdgeBar bar
        property bool dimmed: false
        x: bar.x
        width: bar.length
        height: 2
        Rectangle {
            anchors.fill: parent
            radius: 1
            color: Theme.palette.timerTickOff
        }
        Rectangle {
            objectName: "timerLit"
            width: parent.bar.filled
            height: 2
            radius: 1
            color: Theme.palette.timer
            opacity: parent.dimmed ? 0.4 : 1
        }
    }

    // Its lower edge 3 points above the bottom.
    EdgeBar {
        objectName: "leftBar"
        visible: root.leftBar.present
        y: root.height - 5
        bar: root.leftBar
        dimmed: root.face ? root.face.timerDimmed : false
    }
    EdgeBar {
        objectName: "rightBar"
        visible: root.rightBar.present
        y: root.height - 5
        bar: root.rightBar
        dimmed: root.face ? root.face.timerDimmed : false
    }
}
