import QtQuick
import Skerrow.Design

// The level of the audio that plays, as small capsules beside the cover. The first levels after the bars appear
// are drawn at once; later ones glide over a thirtieth of a second.
Row {
    id: root

    property var levels: []
    // Set once the bars are on screen.
    property bool shown: false

    spacing: 2
    height: 18
    Accessible.ignored: true
    Component.onCompleted: shown = true

    component Bar: Rectangle {
        id: bar
        property real level: 0
        property bool glides: false
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: 3
        height: level * 14 + 4
        radius: 1.5
        color: Theme.palette.accent2
        Behavior on height {
            enabled: bar.glides
            NumberAnimation { duration: 33 }
        }
    }

    // The tap gives five levels.
    Bar { visible: root.levels.length > 0; level: visible ? root.levels[0] : 0; glides: root.shown }
    Bar { visible: root.levels.length > 1; level: visible ? root.levels[1] : 0; glides: root.shown }
    Bar { visible: root.levels.length > 2; level: visible ? root.levels[2] : 0; glides: root.shown }
    Bar { visible: root.levels.length > 3; level: visible ? root.levels[3] : 0; glides: root.shown }
    Bar { visible: root.levels.length > 4; level: visible ? root.levels[4] : 0; glides: root.shown }
}
