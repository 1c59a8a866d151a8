import QtQuick
import Skerrow.Design
import Skerrow.Island

// What stands for the island on a screen that does not host it: a mirror of the closed island while an
// activity shows, else the mini notch or the full bar, else nothing (over a real notch).
Item {
    id: root

    property bool showsHandle: false
    property bool full: false
    property bool mirror: false
    // The island's face: the handle's size and border, and the wings the mirror repeats.
    property IslandFace face: null

    readonly property ThemeAnimation fade: Theme.motion.fade

    Accessible.ignored: true

    Item {
        objectName: "mirror"
        anchors.fill: parent
        visible: root.mirror && opacity > 0
        opacity: root.face && root.face.activityVisible ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: Theme.reduceMotion ? 0 : root.fade.duration; easing: root.fade.easing }
        }

        IslandShape {
            anchors.fill: parent
            radius: 24
            color: Theme.palette.islandBg
        }
        ActivityView {
            anchors.fill: parent
            face: root.face
        }
    }

    MiniNotch {
        objectName: "handle"
        visible: !root.mirror && root.showsHandle
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.full ? parent.width : implicitWidth
        height: root.full ? parent.height : implicitHeight
        size: root.face ? root.face.handleSize : Qt.size(140, 18)
        radius: root.full ? 24 : (root.face ? root.face.handleRadius : 9)
        border: root.face ? root.face.handleBorder : 1
    }
}
