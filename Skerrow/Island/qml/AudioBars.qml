import QtQuick
import Skerrow.Design

// The level of the audio that plays, as small capsules beside the cover. Each level is drawn as it comes: a glide
// between levels that change every thirtieth of a second would draw every frame and show no more. A bar grows by
// whole pixels, so a level that moves less than a pixel draws no frame.
Row {
    id: root

    property var levels: []

    spacing: 2
    height: 18
    Accessible.ignored: true

    component Bar: Rectangle {
        property real level: 0
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: 3
        height: Math.round(level * 14) + 4
        radius: 1.5
        color: Theme.palette.accent2
    }

    // The tap gives five levels.
    Bar { visible: root.levels.length > 0; level: visible ? root.levels[0] : 0 }
    Bar { visible: root.levels.length > 1; level: visible ? root.levels[1] : 0 }
    Bar { visible: root.levels.length > 2; level: visible ? root.levels[2] : 0 }
    Bar { visible: root.levels.length > 3; level: visible ? root.levels[3] : 0 }
    Bar { visible: root.levels.length > 4; level: visible ? root.levels[4] : 0 }
}
