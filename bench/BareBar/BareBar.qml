import QtQuick

Item {
    id: root

    // The open island's 780 × 348 window, square cornered.
    property bool open: false
    // Its 34 dots move at 24 Hz, what a snowfall costs at least.
    property bool snow: false
    // The bar with a spinner of twelve spokes turning a spoke every twelfth of a second, what the closed island's
    // spinner costs at least.
    property bool spinner: false
    // An 8-point dot and its glow swelling and shrinking in twelve steps a second, what a waiting request costs
    // at least.
    property bool pulse: false
    // Five 3-point bars whose levels change 30 times a second, what the audio bars cost at least.
    property bool bars: false

    Rectangle {
        anchors.fill: parent
        color: "black"
        radius: root.open ? 0 : 10
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height / 2
        color: "black"
    }
    Item {
        id: dots
        anchors.fill: parent
        Repeater {
            model: root.snow ? 34 : 0
            Rectangle {
                required property int index
                x: 10 + index * 22
                width: 4
                height: 4
                radius: 2
                color: "white"
            }
        }
    }
    Item {
        id: spokes
        visible: root.spinner
        x: 20
        y: 9
        width: 10
        height: 10
        property int step: 0
        rotation: step * 30
        Timer {
            interval: 83
            repeat: true
            running: root.spinner
            onTriggered: spokes.step = (spokes.step + 1) % 12
        }
        Repeater {
            model: root.spinner ? 12 : 0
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
    Timer {
        property int step: 0
        interval: 1000 / 24
        repeat: true
        running: root.snow
        onTriggered: {
            step += 1
            for (let i = 0; i < dots.children.length; ++i)
                dots.children[i].y = (i * 53 + 2 * step) % dots.height
        }
    }
    Item {
        id: pulsing
        visible: root.pulse
        x: 20
        y: 11
        width: 8
        height: 8
        property int step: 0
        readonly property real swing: 0.5 - 0.5 * Math.cos(Math.PI * step / 12)
        Timer {
            interval: 83
            repeat: true
            running: root.pulse
            onTriggered: pulsing.step = (pulsing.step + 1) % 24
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "orange"
            scale: 0.85 + 0.4 * pulsing.swing
        }
        Rectangle {
            anchors.centerIn: parent
            width: 8 + 2 * (2 + pulsing.swing * 3)
            height: width
            radius: width / 2
            color: "transparent"
            border.width: (width - 8) / 2
            border.color: Qt.rgba(1, 0.65, 0, 0.25)
            z: -1
        }
    }
    Row {
        id: levels
        visible: root.bars
        x: 20
        y: 6
        height: 18
        spacing: 2
        property int step: 0
        Timer {
            interval: 33
            repeat: true
            running: root.bars
            onTriggered: levels.step += 1
        }
        // Five bars written out, not a delegate: a delegate cannot name the row's step in Qt 6.4's lint.
        function barHeight(index: int): real {
            return 4 + 14 * (0.5 + 0.5 * Math.sin(levels.step * 0.7 + index * 1.3))
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: levels.barHeight(0)
            radius: 1.5
            color: "lightgreen"
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: levels.barHeight(1)
            radius: 1.5
            color: "lightgreen"
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: levels.barHeight(2)
            radius: 1.5
            color: "lightgreen"
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: levels.barHeight(3)
            radius: 1.5
            color: "lightgreen"
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: levels.barHeight(4)
            radius: 1.5
            color: "lightgreen"
        }
    }
}
