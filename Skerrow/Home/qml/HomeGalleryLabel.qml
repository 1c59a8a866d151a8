import QtQuick
import Skerrow.Design
import Skerrow.Home

// What a gallery row shows: the widget's tile, its title and one line of detail, and, while it is on, the
// checkmark and the drag handle.
Item {
    id: label

    property HomeGalleryEntry entry: null
    readonly property bool active: entry !== null && entry.active

    HomeWidgetTile {
        id: tile
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        symbol: label.entry ? label.entry.symbol : ""
        tint: label.entry ? Theme.palette[label.entry.tint] : Theme.palette.accent
        size: 22
        radius: 6
    }
    Column {
        anchors.left: tile.right
        anchors.leftMargin: 8
        anchors.right: marks.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: label.entry ? label.entry.title : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font.rowTitle
            color: Theme.palette.text
        }
        Text {
            width: parent.width
            text: label.entry ? label.entry.detail : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.font.micro
            color: Theme.palette.text3
        }
    }
    Row {
        id: marks
        objectName: "rowMarks"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        visible: label.active
        SymbolIcon {
            name: "checkmark"
            color: Theme.palette.accent
            pointSize: Theme.font.headline.pixelSize
        }
        SymbolIcon {
            name: "line.3.horizontal"
            color: Theme.palette.text3
            pointSize: Theme.font.headline.pixelSize
        }
    }
}
