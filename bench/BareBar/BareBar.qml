import QtQuick

Item {
    id: root

    // A bare 780 × 348 window whose 34 dots move at 24 Hz, what a snowfall costs at least.
    property bool snow: false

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
