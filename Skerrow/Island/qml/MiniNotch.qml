import QtQuick
import Skerrow.Design
import Skerrow.Island

// The small notch silhouette that stands for the island on a screen without a notch: square top corners, round
// bottom ones, and a hairline border unless the preference turns it off.
Item {
    id: root

    property size size: Qt.size(140, 18)
    property real radius: 9
    // 0 none, 1 the sides and the bottom, 2 all round.
    property int border: 1

    implicitWidth: size.width
    implicitHeight: size.height

    IslandShape {
        anchors.fill: parent
        radius: root.radius
        color: Theme.palette.islandBg
    }
    IslandShape {
        objectName: "outline"
        anchors.fill: parent
        visible: root.border > 0
        outline: true
        radius: root.radius
        closesTop: root.border === 2
        strokeWidth: 1
        strokeColor: Qt.rgba(Theme.palette.notchBorder.r, Theme.palette.notchBorder.g, Theme.palette.notchBorder.b,
                             Theme.increasedContrast ? 0.6 : 0.18)
    }
}
