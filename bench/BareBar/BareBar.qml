import QtQuick

Item {
    id: root

    // A bare 780 × 348 window whose 34 dots move at 24 Hz, what a snowfall costs at least.
    property bool snow: false
    // The bar with a spinner of twelve spokes turning a spoke every twelfth of a second, what the closed island's
    // spinner costs at least.
    property bool spinner: false

    Rectangle {
        anchors.fill: parent
        color: "black"
        radius: root.snow ? 0 : 10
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
}
