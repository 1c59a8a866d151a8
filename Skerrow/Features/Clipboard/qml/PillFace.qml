import QtQuick
import Skerrow.Design

// The face of the preview's large button: a capsule, light when primary, with the title beside its symbol; the
// title shrinks to 0.8 of its size before it would be cut.
Item {
    id: face

    property string title
    property string symbol
    property bool primary: false

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 36
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: face.primary ? Theme.palette.text : Theme.palette.cardStrong
    }
    PaneLabel {
        id: label
        anchors.centerIn: parent
        scale: Math.max(0.8, Math.min(1, (face.width - 16) / Math.max(1, implicitWidth)))
        title: face.title
        symbol: face.symbol
        font: Theme.font.headlineL
        color: face.primary ? Theme.palette.islandBg : Theme.palette.text
    }
}
