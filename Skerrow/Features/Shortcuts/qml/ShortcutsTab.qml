import QtQuick
import Skerrow.Design
import Skerrow.Shortcuts

// The Shortcuts tab: the grid of the tools and the user's tiles with its footer line, the empty state, or a tool's
// panel in their place, as the page model says.
Item {
    id: tab

    property ShortcutsPageModel model
    // Files are being dragged over the island: the folder tiles measure their frames again before the drag is
    // looked up, since the page may have moved in since they last did.
    property bool dragging: false

    readonly property string content: model ? model.content : "grid"

    objectName: "shortcutsTab"
    // The island widens its margins for a drag, which moves the page without moving the tiles in it: they
    // measure again once the island has laid itself out.
    onDraggingChanged: {
        measureFolders()
        remeasure.restart()
    }
    onWidthChanged: remeasure.restart()
    Timer {
        id: remeasure
        interval: 0
        onTriggered: tab.measureFolders()
    }

    function measureFolders() {
        for (let i = 0; i < tiles.count; ++i) {
            const tile = tiles.itemAt(i)
            if (tile) tile.measure()
        }
    }

    // The linter of this Qt cannot follow ids into a component.
    // qmllint disable unqualified
    component MirrorTile: ToolTile {
        objectName: "mirrorTile"
        title: qsTr("Espelho")
        symbol: "camera"
        help: qsTr("Ver a sua câmera antes de uma chamada")
        onClicked: if (tab.model) tab.model.openMirror()
    }
    component PrompterTile: ToolTile {
        objectName: "prompterTile"
        title: qsTr("Teleprompter")
        symbol: "text.alignleft"
        help: qsTr("Roteiro rolando logo abaixo da câmera")
        onClicked: if (tab.model) tab.model.openPrompter()
    }
    component WatchTile: ToolTile {
        objectName: "watchTile"
        title: qsTr("Vigiar trecho")
        symbol: "eye"
        help: qsTr("Vigiar um trecho de uma janela e avisar quando mudar")
        onClicked: if (tab.model) tab.model.beginWatch()
    }
    // qmllint enable unqualified

    IslandCard {
        objectName: "shortcutsGrid"
        visible: tab.content === "grid"
        anchors.fill: parent
        radius: 22
        // The page gives the card its size: the content cannot size it.
        implicitWidth: 0
        implicitHeight: 0

        Column {
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8

            Grid {
                id: grid
                objectName: "tileGrid"
                columns: 7
                columnSpacing: 12
                rowSpacing: 8

                StayAwakeTile { model: tab.model }
                MirrorTile { visible: tab.model !== null && tab.model.mirrorShown }
                PrompterTile { visible: tab.model !== null && !tab.model.prompterInFooter }
                WatchTile {}
                Repeater {
                    id: tiles
                    model: tab.model ? tab.model.tiles : null
                    // qmllint disable unqualified
                    delegate: ShortcutTile { page: tab.model }
                    // qmllint enable unqualified
                }
                AddMenu {
                    visible: tab.model !== null && tab.model.addShown
                    model: tab.model
                }
            }

            // The teleprompter below the grid once the grid is full.
            IslandButton {
                objectName: "prompterCompact"
                visible: tab.model !== null && tab.model.prompterInFooter
                leftPadding: 18
                onClicked: if (tab.model) tab.model.openPrompter()
                contentItem: Row {
                    spacing: 4
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        pointSize: 12
                        name: "text.alignleft"
                        color: Theme.palette.text2
                    }
                    Text {
                        text: qsTr("Teleprompter")
                        font: Theme.font.caption
                        color: Theme.palette.text2
                        textFormat: Text.PlainText
                    }
                }
                IslandHelp { text: qsTr("Roteiro rolando logo abaixo da câmera") }
            }
        }

        // The footer line: a drop's notice with its undo, else the error or the hint.
        Item {
            x: 16
            width: parent.width - 32
            height: 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12

            Row {
                objectName: "noticeRow"
                visible: tab.model !== null && tab.model.notice !== ""
                anchors.centerIn: parent
                spacing: 8
                Text {
                    objectName: "notice"
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.model ? tab.model.notice : ""
                    font: Theme.font.caption
                    color: Theme.palette.accent
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                IslandButton {
                    objectName: "undo"
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: if (tab.model) tab.model.undo()
                    contentItem: Text {
                        text: qsTr("Desfazer")
                        font: Theme.font.captionBold
                        color: Theme.palette.text
                        textFormat: Text.PlainText
                    }
                }
            }
            Text {
                objectName: "footerLine"
                visible: tab.model !== null && tab.model.notice === "" && text !== ""
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: tab.model ? tab.model.footerText : ""
                font: Theme.font.caption
                color: tab.model && tab.model.footerWarning ? Theme.palette.warning : Theme.palette.text3
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
    }

    // No tiles of the user's and the mirror hidden: the two tools that stay, and how to add more.
    IslandCard {
        objectName: "shortcutsEmpty"
        visible: tab.content === "empty"
        anchors.fill: parent
        radius: 22
        implicitWidth: 0
        implicitHeight: 0

        Column {
            anchors.centerIn: parent
            spacing: 8
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                StayAwakeTile { model: tab.model }
                WatchTile {}
            }
            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Theme.font.iconL.pixelSize
                height: width
                pointSize: Theme.font.iconL.pixelSize
                name: "command"
                color: Theme.palette.text3
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Arraste apps, pastas e links para cá")
                font: Theme.font.body
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
            AddMenu {
                anchors.horizontalCenter: parent.horizontalCenter
                compact: false
                model: tab.model
            }
        }
    }
}
