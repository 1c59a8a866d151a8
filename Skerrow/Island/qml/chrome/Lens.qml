import QtQuick
import Skerrow.Design

// The raised piece under the current tab, in the look of the season: a frosted capsule, a capsule of the season
// colour at Christmas, a square-cornered tile in the vice look.
Item {
    id: lens

    property bool pressing: false
    readonly property string season: Theme.season

    SoftShadow {
        anchors.fill: shape
        anchors.margins: -spread
        radius: shape.radius
        blur: lens.pressing ? 8 : 3
        offsetY: lens.pressing ? 3 : 1
        color: Qt.rgba(0, 0, 0, lens.pressing ? 0.35 : 0.2)
    }
    StyledRect {
        id: shape
        objectName: "lensShape"
        anchors.fill: parent
        radius: lens.season === "vice" ? 4 : height / 2
        fill: lens.season === "" ? Theme.palette.flatStyle(Theme.palette.cardStrong) : Theme.palette.seasonTab
    }
    // Without a season look: a sheen and a rim lighter at the top.
    Rectangle {
        visible: lens.season === ""
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, lens.pressing ? 0.1 : 0.04)
    }
    StyledRect {
        visible: lens.season === ""
        anchors.fill: parent
        radius: height / 2
        stroke: Theme.palette.vertical(Qt.rgba(1, 1, 1, 0.35), Qt.rgba(1, 1, 1, 0.06))
        strokeWidth: 0.75
    }
}
