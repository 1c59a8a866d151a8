import QtQuick
import Skerrow.Design

// A running countdown or stopwatch as thin bars along the closed island's bottom edge, one under each wing with
// the notch left free. It takes no pointer.
Item {
    id: root

    property var face: null
    property real wing: 72

    readonly property real fraction: face ? face.timerFraction : -1
    readonly property var bars: face ? face.edgeBars(width, wing, fraction) : []

    Accessible.ignored: true

    component EdgeBar: Item {
        property var bar: ({ x: 0, length: 0, filled: 0 })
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
        visible: root.bars.length > 0
        y: root.height - 5
        bar: visible ? root.bars[0] : ({ x: 0, length: 0, filled: 0 })
        dimmed: root.face ? root.face.timerDimmed : false
    }
    EdgeBar {
        objectName: "rightBar"
        visible: root.bars.length > 1
        y: root.height - 5
        bar: visible ? root.bars[1] : ({ x: 0, length: 0, filled: 0 })
        dimmed: root.face ? root.face.timerDimmed : false
    }
}
