import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The system card: CPU, memory and disk as percentage rows, the accessories' batteries and the CPU graph, as far
// as the card's size allows. It samples only while `shown`.
IslandCard {
    id: card

    property SystemCardModel model
    // The island is open and the card is on screen.
    property bool shown: false
    readonly property var layout: model ? model.layout(width, height, model.accessories.length > 0) : ({})
    readonly property bool compact: layout.compact === true
    readonly property bool bars: layout.bars === true

    objectName: "systemCard"
    // Its container sizes it; the content is laid out from that size, so it has none of its own.
    implicitWidth: 0
    implicitHeight: 0

    onShownChanged: if (model) model.setWatching(card, shown)
    onModelChanged: if (model) model.setWatching(card, shown)
    Component.onDestruction: if (model) model.setWatching(card, false)

    Column {
        id: body
        x: card.layout.padding || 16
        width: card.width - 2 * x
        y: card.compact ? (card.height - height) / 2 : x
        height: card.compact ? implicitHeight : card.height - 2 * x
        spacing: card.layout.spacing || 8

        Row {
            visible: !card.compact
            spacing: 6
            Accessible.role: Accessible.Heading
            Accessible.name: card.model ? card.model.title : ""
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "cpu"
                pointSize: Theme.font.caption.pixelSize
                color: Theme.palette.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: card.model ? card.model.title : ""
                font.family: Theme.font.caption.family
                font.pixelSize: Theme.font.caption.pixelSize
                font.weight: Font.DemiBold
                color: Theme.palette.accent
                textFormat: Text.PlainText
            }
        }
        SystemRow {
            objectName: "systemCpu"
            width: body.width
            title: "CPU"
            value: card.model ? card.model.cpuText : ""
            fill: card.model ? card.model.cpuFill : 0
            tint: Theme.palette.accent
            bar: card.bars
        }
        SystemRow {
            objectName: "systemMemory"
            width: body.width
            title: card.bars ? (card.model ? card.model.memoryTitle : "") : "RAM"
            value: card.model ? card.model.memoryText : ""
            fill: card.model ? card.model.memoryFill : 0
            tint: Theme.palette.accent2
            bar: card.bars
        }
        SystemRow {
            objectName: "systemDisk"
            width: body.width
            title: card.model ? card.model.diskTitle : ""
            value: card.model ? card.model.diskText : ""
            fill: card.model ? card.model.diskFill : 0
            tint: Theme.palette.success
            bar: card.bars
        }

        Column {
            objectName: "systemAccessories"
            visible: card.layout.accessories === true
            width: body.width
            spacing: 4
            Text {
                text: card.model ? card.model.accessoriesTitle : ""
                font: Theme.font.micro
                color: Theme.palette.text3
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
            }
            // The linter of this Qt cannot follow ids into a delegate.
            // qmllint disable unqualified
            Repeater {
                model: card.model ? card.model.accessories : []
                delegate: Item {
                    id: accessory
                    required property var modelData
                    objectName: "accessory_" + modelData.address
                    width: body.width
                    height: level.implicitHeight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.name + " " + modelData.level
                    Text {
                        width: Math.max(0, accessory.width - level.implicitWidth - 8)
                        text: accessory.modelData.name
                        font: Theme.font.secondary
                        color: Theme.palette.text2
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                    Text {
                        id: level
                        objectName: "accessoryLevel"
                        anchors.right: parent.right
                        text: accessory.modelData.level
                        font: Theme.font.secondary
                        color: accessory.modelData.low ? Theme.palette.danger : Theme.palette.text2
                        textFormat: Text.PlainText
                    }
                }
            }
            // qmllint enable unqualified
        }

        CPUGraph {
            objectName: "systemGraph"
            visible: card.layout.graph === true
            width: body.width
            // What the rows above leave of the column.
            height: visible ? Math.max(0, body.height - y) : 0
            values: card.model ? card.model.history : []
            color: Theme.palette.accent
            Accessible.role: Accessible.Graphic
            Accessible.name: card.model ? card.model.graphLabel : ""
        }
    }
}
