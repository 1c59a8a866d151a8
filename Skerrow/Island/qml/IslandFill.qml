import QtQuick
import Skerrow.Design
import Skerrow.Island

// The island's body: the island colour at the fill's opacity, the dark band over open glass, the edit dim and the
// season sky, all in the island's shape.
Item {
    id: root

    property real radius: 24
    property real topRadius: 0
    property real body: 1
    property bool topBand: false
    property real editDim: 0
    // IslandFrame::Fill::Sky: 0 none, 1 christmas, 2 vice, 3 the closed wanted sky.
    property int sky: 0
    property bool seasonStroke: false

    IslandShape {
        objectName: "fillBody"
        anchors.fill: parent
        radius: root.radius
        topRadius: root.topRadius
        color: Theme.palette.islandBg
        opacity: root.body
    }
    Rectangle {
        visible: root.topBand
        width: parent.width
        height: Math.min(44, parent.height)
        color: Qt.rgba(0, 0, 0, 0.96)
    }
    IslandShape {
        objectName: "editDim"
        anchors.fill: parent
        radius: root.radius
        topRadius: root.topRadius
        color: Theme.palette.islandBg
        opacity: root.editDim
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: Theme.reduceMotion ? 0 : Theme.motion.fast.duration
                easing: Theme.motion.fast.easing
            }
        }
    }
}
