import QtQuick
import Skerrow.Design

// A mirrored notification in the wing: the bell where the posting application has no icon, and the short title
// when the item has no card.
Row {
    id: root

    property string title: ""
    property bool hasCard: false
    property real room: 50
    // The posting application's icon, or empty for the bell.
    property string icon: ""

    spacing: 4

    Image {
        id: appIcon
        visible: status === Image.Ready
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        sourceSize.width: 32
        sourceSize.height: 32
        source: root.icon
    }
    SymbolIcon {
        visible: !appIcon.visible
        anchors.verticalCenter: parent.verticalCenter
        name: "bell.badge"
        color: Theme.palette.accent
        pointSize: Theme.font.badge.pixelSize
    }
    Text {
        visible: !root.hasCard
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, Math.max(root.room - 20, 0))
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.palette.text
        font: Theme.font.caption
    }
}
