import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The current sound output as a small capsule; a click opens the "SAÍDA" panel above it, whose rows make another
// output the default. Nothing is drawn while there is no choice.
Item {
    id: chip

    property OutputChipModel model
    property bool open: false
    property int hovered: -1
    readonly property bool shown: model !== null && model.shown

    objectName: "outputChip"
    visible: shown
    // From the text's measure, not the label's row, which has no width while hidden.
    implicitWidth: shown ? Math.min(120, 16 + Theme.font.caption.pixelSize + 4 + metrics.advanceWidth) : 0
    implicitHeight: 36
    onShownChanged: if (!shown) open = false
    onVisibleChanged: if (!visible) open = false

    TextMetrics {
        id: metrics
        font: Theme.font.caption
        text: chip.model ? chip.model.currentName : ""
    }

    IslandButton {
        id: capsule
        objectName: "outputChipButton"
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: chip.implicitWidth
        implicitHeight: Math.ceil(metrics.height) + 8
        Accessible.name: chip.model ? chip.model.currentLabel : ""
        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(Theme.palette.accent.r, Theme.palette.accent.g, Theme.palette.accent.b, 0.2)
        }
        contentItem: Row {
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: chip.model ? chip.model.currentSymbol : ""
                pointSize: Theme.font.caption.pixelSize
                color: Theme.palette.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 120 - 16 - 4 - Theme.font.caption.pixelSize)
                text: chip.model ? chip.model.currentName : ""
                font: Theme.font.caption
                color: Theme.palette.accent
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        onClicked: chip.open = !chip.open
        IslandHelp { text: chip.model ? chip.model.currentLabel : "" }
    }

    Shortcut {
        sequence: "Escape"
        enabled: chip.open
        onActivated: chip.open = false
    }

    // Invisible, but it takes the clicks around the panel: one closes it.
    MouseArea {
        visible: chip.open
        x: panel.x + panel.width / 2 - width / 2
        y: panel.y + panel.height / 2 - height / 2
        z: 1
        width: 1200
        height: 900
        onClicked: chip.open = false
    }

    Rectangle {
        id: panel
        objectName: "outputPanel"
        visible: chip.open
        z: 1
        // Above the chip, right edges aligned.
        x: capsule.x + capsule.width - width
        y: capsule.y + capsule.height - height - 34
        width: 220
        height: rows.implicitHeight + 8
        radius: 12
        // The card's tint laid over the island's surface: opaque, so nothing under the panel shows through.
        color: Qt.tint(Theme.palette.surface, Theme.palette.card)
        border.width: 1
        border.color: Theme.palette.surfaceHover
        Accessible.role: Accessible.List
        Accessible.name: chip.model ? chip.model.header : ""

        Column {
            id: rows
            x: 4
            y: 4
            width: parent.width - 8
            Text {
                leftPadding: 8
                rightPadding: 8
                topPadding: 4
                bottomPadding: 4
                text: chip.model ? chip.model.header : ""
                font: Theme.font.captionBold
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
            Repeater {
                model: chip.open && chip.model ? chip.model.devices : []
                delegate: IslandButton {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "outputRow_" + index
                    width: rows.width // qmllint disable unqualified
                    height: 28
                    leftPadding: 8
                    rightPadding: 8
                    Accessible.name: modelData.label
                    Accessible.selected: modelData.current
                    background: Rectangle {
                        radius: 8
                        color: chip.hovered === row.index ? Theme.palette.surfaceHover : "transparent" // qmllint disable unqualified
                    }
                    contentItem: Row {
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            name: row.modelData.symbol
                            pointSize: Theme.font.caption.pixelSize
                            color: row.modelData.current ? Theme.palette.accent : Theme.palette.text
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            // Room for the check mark kept on every row, so the names line up.
                            width: row.width - 16 - 20 - 8 - 8 - Theme.font.caption.pixelSize - 4
                            text: row.modelData.name
                            font: Theme.font.caption
                            color: row.modelData.current ? Theme.palette.accent : Theme.palette.text
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: row.modelData.current
                            name: "checkmark"
                            pointSize: Theme.font.caption.pixelSize
                            color: Theme.palette.accent
                        }
                    }
                    onHoveredChanged: {
                        if (hovered) chip.hovered = index // qmllint disable unqualified
                        else if (chip.hovered === index) chip.hovered = -1 // qmllint disable unqualified
                    }
                    onClicked: {
                        chip.model.choose(index) // qmllint disable unqualified
                        chip.open = false // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
