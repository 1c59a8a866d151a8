import QtQuick
import Skerrow.Design
import Skerrow.Island

// The island's body: the island colour at the fill's opacity, the user's picture dimmed by the island colour, the
// dark band over open glass, the edit dim and the season sky, all in the island's shape.
Item {
    id: root

    property real radius: 24
    property real topRadius: 0
    property real body: 1
    property bool topBand: false
    property real editDim: 0
    // IslandFrame::Fill::Sky: 0 none, 1 christmas, 2 vice, 3 the closed wanted sky.
    property int sky: 0
    property var skyFill: undefined
    property bool seasonStroke: false
    // The background picture (a decoded image, handed on as it is) and the dim over it; shown only while the face
    // says so.
    property bool pictureShown: false
    property var picture: undefined
    property real pictureDim: 0.35
    // The open island's size: its sky and decoration are drawn at it and stretched while the island grows or
    // shrinks, so they are not drawn again on every frame of the animation.
    property size openSize: Qt.size(0, 0)

    IslandRect {
        objectName: "fillBody"
        anchors.fill: parent
        radius: root.radius
        topRadius: root.topRadius
        color: Theme.palette.islandBg
        opacity: root.body
    }
    // Drawn at the open size and stretched while the island grows or shrinks, like the sky.
    Stretched {
        anchors.fill: parent
        drawnSize: root.openSize
        visible: root.pictureShown
        IslandPicture {
            objectName: "picture"
            anchors.fill: parent
            image: root.pictureShown ? root.picture : undefined
            dim: root.pictureDim
            color: Theme.palette.islandBg
            radius: root.radius
            topRadius: root.topRadius
        }
    }
    Rectangle {
        visible: root.topBand
        width: parent.width
        height: Math.min(44, parent.height)
        color: Qt.rgba(0, 0, 0, 0.96)
    }
    IslandRect {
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

    // The season sky: open, the look's sky with its decoration behind the content (and the vice horizon);
    // closed at the top wanted level, the two-colour wanted sky.
    Stretched {
        anchors.fill: parent
        drawnSize: root.sky === 3 ? Qt.size(0, 0) : root.openSize
        visible: root.sky !== 0 && root.skyFill !== undefined
        IslandShape {
            objectName: "seasonSky"
            anchors.fill: parent
            radius: root.radius
            topRadius: root.topRadius
            fill: root.skyFill !== undefined ? root.skyFill : Theme.palette.flatStyle("transparent")
        }
    }
    SeasonOverlay {
        anchors.fill: parent
        visible: root.sky === 1 || root.sky === 2
        active: visible
        place: "behind"
        paintSize: root.openSize
        radius: root.radius
        topRadius: root.topRadius
    }
    ViceHorizonScrim {
        anchors.fill: parent
        visible: root.sky === 2
    }
    IslandShape {
        id: stroke
        objectName: "seasonStroke"
        // Comes in 0.3 s after it is wanted, fading, and goes at once.
        anchors.fill: parent
        radius: root.radius
        topRadius: root.topRadius
        stroke: Theme.palette.seasonStroke
        strokeWidth: 1.5
        opacity: 0
        visible: opacity > 0
        NumberAnimation {
            id: strokeIn
            target: stroke
            property: "opacity"
            to: 1
            duration: Theme.reduceMotion ? 0 : Theme.motion.fade.duration
            easing: Theme.motion.fade.easing
        }
        Timer {
            interval: Theme.reduceMotion ? 0 : 300
            running: root.seasonStroke
            onTriggered: strokeIn.start()
        }
        Connections {
            target: root
            function onSeasonStrokeChanged() {
                if (root.seasonStroke) return
                strokeIn.stop()
                stroke.opacity = 0
            }
        }
    }
}
