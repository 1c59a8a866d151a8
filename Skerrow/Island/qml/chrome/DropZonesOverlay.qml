import QtQuick
import Skerrow.Design
import Skerrow.Island

// The drop targets that replace the page while files are dragged over the open island; the one under the
// pointer (as the model tells) lights up. A zone that cannot take files now is dimmed and says why.
Row {
    id: overlay

    property IslandSurface model: null
    readonly property var tiles: IslandChrome.dropZones(model ? model.trayBusy : false)
    readonly property string hoverZone: model ? model.hoverZone : ""

    spacing: 8

    Repeater {
        model: overlay.tiles
        // The tiles light with the model; the linter of this Qt cannot follow ids into a delegate.
        // qmllint disable unqualified
        delegate: Item {
            id: tile
            required property dropZoneTile modelData
            readonly property bool highlighted: overlay.hoverZone === modelData.zone && modelData.enabled
            objectName: "zone-" + modelData.zone
            width: (overlay.width - overlay.spacing * (overlay.tiles.length - 1)) / overlay.tiles.length
            height: overlay.height
            opacity: modelData.enabled ? 1 : 0.4

            Rectangle {
                objectName: "zoneBackground"
                anchors.fill: parent
                radius: 16
                color: tile.highlighted ? Theme.palette.surfaceHover : Theme.palette.surface
                border.width: tile.highlighted ? 2 : 1
                border.color: tile.highlighted ? Theme.palette.accent : Theme.palette.border
                Behavior on color { ColorAnimation { duration: Theme.motion.fast.duration } }
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 16
                spacing: 8
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Theme.font.iconDrop.pixelSize
                    height: width
                    name: tile.modelData.symbol
                    pointSize: Theme.font.iconDrop.pixelSize
                    color: tile.highlighted ? Theme.palette.accent : Theme.palette.text2
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font.headlineL
                    color: tile.highlighted ? Theme.palette.text : Theme.palette.text2
                }
                Text {
                    objectName: "zoneSubtitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.modelData.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font.micro
                    color: Theme.palette.text3
                }
            }
        }
        // qmllint enable unqualified
    }
}
