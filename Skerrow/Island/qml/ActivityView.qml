import QtQuick
import Skerrow.Design
import Skerrow.Island

// The closed island's live activities in its two wings: the track's cover and bars, the wanted stars on the
// left; the stay-awake cup, the face item and the right item on the right; a running timer along the bottom
// edge. Each side keeps to its room and never spills towards the notch or past the island's edge.
Item {
    id: root

    property IslandFace face: null
    readonly property closedWings wings: face ? face.wings : noWings
    readonly property real sideRoom: wings.sideRoom
    // What shows without a face: nothing.
    property closedWings noWings

    Row {
        id: left
        objectName: "leftSide"
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        width: Math.min(implicitWidth, root.sideRoom)
        clip: true

        // The cover stands in as the music note while the player gives no picture.
        // The linter of this Qt cannot follow ids into a component.
        // qmllint disable unqualified
        MadeWhenWanted {
            wanted: root.wings.left.present
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: Rectangle {
                objectName: "cover"
                width: 24
                height: 24
                radius: 6
                color: Theme.palette.surface
                opacity: root.wings.isPlaying ? 1 : 0.45
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "music.note"
                    color: Theme.palette.text2
                    pointSize: 11
                }
            }
        }
        // qmllint enable unqualified
        AudioBars {
            visible: root.wings.left.present && !root.wings.hidesBars && levels.length > 0
            anchors.verticalCenter: parent.verticalCenter
            levels: root.face ? root.face.levels : []
        }
        // qmllint disable unqualified
        MadeWhenWanted {
            wanted: root.wings.glance.present
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: UsageGlanceView {
                objectName: "usageGlance"
                glance: root.wings.glance
            }
        }
        // qmllint enable unqualified
        WantedStars {
            objectName: "wantedStars"
            visible: count > 0
            anchors.verticalCenter: parent.verticalCenter
            count: root.wings.stars
            label: root.wings.starsLabel
        }
    }

    Row {
        id: right
        objectName: "rightSide"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        width: Math.min(implicitWidth, root.sideRoom)
        clip: true
        layoutDirection: Qt.RightToLeft

        RightWingSlot {
            objectName: "rightSlot"
            wingName: "rightWing"
            anchors.verticalCenter: parent.verticalCenter
            item: root.wings.right
        }
        RightWingSlot {
            objectName: "faceSlot"
            wingName: "faceWing"
            anchors.verticalCenter: parent.verticalCenter
            item: root.wings.face
        }
        // qmllint disable unqualified
        MadeWhenWanted {
            wanted: root.wings.cup
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: SymbolIcon {
                objectName: "cup"
                width: 20
                name: "cup.and.saucer"
                color: root.wings.cupRefused ? Theme.palette.warning : Theme.palette.timer
                pointSize: Theme.font.caption.pixelSize
                Accessible.role: Accessible.StaticText
                Accessible.name: root.wings.cupLabel
                HoverHandler { id: cupHover }
                HoverTip {
                    anchors.fill: parent
                    shown: cupHover.hovered
                    text: root.wings.cupLabel
                }
            }
        }
        // qmllint enable unqualified
    }

    TimerEdge {
        anchors.fill: parent
        face: root.face
        wing: root.wings.wing
    }
}
