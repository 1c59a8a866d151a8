import QtQuick
import Skerrow.Design

// A mirrored notification in the wing: the bell where the posting application has no icon, and the short title
// when the item has no card.
Row {
    id: root

    property string title: ""
    property bool hasCard: false
    property real room: 50

    spacing: 4

    SymbolIcon {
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
