import QtQuick
import Skerrow.Design
import Skerrow.Island

// The season's decoration for one layer of the island, in the look in force: behind the open content the frost
// or the sun, over the open island the snow, over the closed island a little snow. It takes no pointer.
Item {
    id: root

    property bool active: true
    // The part of the island: "behind" the open content, in "front" of it, or the "closed" island.
    property string place: "behind"
    // The island's corners, to which the decoration is cut.
    property real radius: 0
    property real topRadius: 0
    // The painted layers are drawn at this size and stretched to the item's while it changes size; empty for the
    // item's own. The snow moves its flakes at any size.
    property size paintSize: Qt.size(0, 0)

    readonly property string season: Theme.season

    Accessible.ignored: true

    Stretched {
        anchors.fill: parent
        drawnSize: root.paintSize
        FrostHorizon {
            objectName: "frostHorizon"
            anchors.fill: parent
            visible: root.season === "christmas" && root.place === "behind"
            radius: root.radius
            topRadius: root.topRadius
            frost: Theme.palette.xmasFrost
            candle: Theme.palette.xmasCandle
            scrim: Theme.palette.xmasScrim
        }
        ViceSkyOverlay {
            objectName: "viceSun"
            anchors.fill: parent
            visible: root.season === "vice" && root.place === "behind"
            active: root.active && visible
            reduceMotion: Theme.reduceMotion
            sunTop: Theme.palette.viceSunTop
            sunBottom: Theme.palette.vicePink
            radius: root.radius
            topRadius: root.topRadius
        }
    }
    SnowfallLayer {
        objectName: "snowfall"
        anchors.fill: parent
        visible: root.season === "christmas" && root.place !== "behind"
        active: root.active && visible
        reduceMotion: Theme.reduceMotion
        count: root.place === "closed" ? 8 : 34
        flakeScale: root.place === "closed" ? 0.6 : 1
        color: Theme.palette.xmasFlake
        radius: root.radius
        topRadius: root.topRadius
    }
}
