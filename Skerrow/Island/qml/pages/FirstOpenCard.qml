import QtQuick
import Skerrow.Design
import Skerrow.Island

// The first-open checklist on Home: a switch per feature, then "Pronto" or "Agora não".
Item {
    id: card

    // The island model, which every page is given; it carries the checklist's model.
    property IslandSurface model: null
    readonly property var checklist: model && model.pages ? model.pages.firstOpen : null
    readonly property var rows: checklist ? checklist.rows : []
    // Keys that do not reach the program: told here, where the user looks first, in a few words, as the header
    // has room for no more; the whole sentence is read out, and a click leads to where the keys are chosen.
    readonly property string keysNote: checklist ? checklist.keysNote : ""
    readonly property string keysBrief: checklist ? checklist.keysBrief : ""
    readonly property real columnWidth: (width - 32 - 12) / 2
    // Rows 44 high where the card has the room, lower on a short island, so that the last stays inside the card.
    readonly property int rowCount: Math.ceil(rows.length / 2)
    readonly property real rowHeight: rowCount === 0 ? 44
        : Math.max(36, Math.min(44, Math.floor((height - 32 - header.height - 12 - (rowCount - 1) * 4) / rowCount)))

    // The permission states are read afresh each time the card comes on screen.
    onChecklistChanged: if (checklist && visible) checklist.appeared()
    onVisibleChanged: if (checklist && visible) checklist.appeared()
    Component.onCompleted: if (checklist && visible) checklist.appeared()

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: Theme.palette.card
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Item {
            id: header
            width: parent.width
            height: Math.max(32, keysText.visible ? keysText.implicitHeight : 0)

            Text {
                id: title
                objectName: "firstOpenTitle"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: IslandChrome.text("Ative o que você quer")
                textFormat: Text.PlainText
                font: Theme.font.titleL
                color: Theme.palette.text
            }
            Text {
                id: keysText
                objectName: "firstOpenKeysNote"
                anchors.left: title.right
                anchors.leftMargin: 12
                anchors.right: buttons.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: card.keysBrief
                textFormat: Text.PlainText
                font: Theme.font.caption
                color: Theme.palette.warning
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.description: card.keysNote
                Accessible.onPressAction: card.checklist.pickKeys()
                TapHandler {
                    onTapped: card.checklist.pickKeys()
                }
                IslandHelp {
                    below: true
                    text: IslandChrome.text("O que fazer está em Preferências › Geral")
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                IslandButton {
                    id: more
                    objectName: "firstOpenMore"
                    anchors.verticalCenter: parent.verticalCenter
                    height: 28
                    text: IslandChrome.text("Mais em Preferências")
                    Accessible.name: text
                    Accessible.description: IslandChrome.text(
                        "Abre a lista de Módulos: Codex, código de verificação, GitHub, reunião e atalhos")
                    contentItem: Row {
                        spacing: 4
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: more.text
                            textFormat: Text.PlainText
                            font: Theme.font.caption
                            color: Theme.palette.text2
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            pointSize: Theme.font.caption.pixelSize
                            color: Theme.palette.text2
                            Accessible.ignored: true
                        }
                    }
                    onClicked: card.checklist.showModules()
                    IslandHelp {
                        text: IslandChrome.text("Codex, código de verificação, GitHub, reunião e atalhos ficam em "
                                                + "Preferências › Módulos, cada um com o seu consentimento")
                    }
                }
                IslandButton {
                    id: notNow
                    objectName: "firstOpenNotNow"
                    anchors.verticalCenter: parent.verticalCenter
                    text: IslandChrome.text("Agora não")
                    width: implicitContentWidth + 32
                    height: 28
                    background: Rectangle {
                        radius: height / 2
                        color: Theme.palette.surfaceHover
                    }
                    contentItem: Text {
                        text: notNow.text
                        textFormat: Text.PlainText
                        font: Theme.font.headline
                        color: Theme.palette.text
                    }
                    onClicked: card.checklist.finish(false)
                }
                IslandButton {
                    id: done
                    objectName: "firstOpenDone"
                    anchors.verticalCenter: parent.verticalCenter
                    text: IslandChrome.text("Pronto")
                    width: implicitContentWidth + 32
                    height: 32
                    background: Rectangle {
                        radius: height / 2
                        color: Theme.palette.text
                    }
                    contentItem: Text {
                        text: done.text
                        textFormat: Text.PlainText
                        font: Theme.font.title
                        color: Theme.palette.islandBg
                    }
                    onClicked: card.checklist.finish(true)
                }
            }
        }

        Grid {
            id: list
            objectName: "firstOpenList"
            width: parent.width
            columns: 2
            columnSpacing: 12
            rowSpacing: 4

            Repeater {
                model: card.rows
                // The rows act on the card's checklist, which lives outside them.
                // qmllint disable unqualified
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    readonly property bool agents: modelData.item === "agents"
                    objectName: "firstOpenRow_" + modelData.item
                    width: card.columnWidth
                    height: card.rowHeight
                    radius: 12
                    color: modelData.on ? Theme.palette.cardStrong : Theme.palette.card
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: modelData.title + ", " + modelData.caption
                    Accessible.checkable: true
                    Accessible.checked: modelData.on

                    Rectangle {
                        id: symbolTile
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32
                        height: 32
                        radius: 8
                        color: Theme.palette.surfaceHover
                        Accessible.ignored: true
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: row.modelData.symbol
                            pointSize: Theme.font.iconM.pixelSize
                            color: Theme.palette.text2
                        }
                    }
                    Column {
                        anchors.left: symbolTile.right
                        anchors.leftMargin: 12
                        anchors.right: toggle.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.font.headline
                            color: Theme.palette.text
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "caption"
                            width: parent.width
                            text: row.modelData.caption
                            textFormat: Text.PlainText
                            font: Theme.font.caption
                            color: row.modelData.warning ? Theme.palette.warning : Theme.palette.text2
                            elide: Text.ElideRight
                        }
                    }
                    // Shows the fact, never its own state: a switch whose action did not take effect springs back.
                    IslandButton {
                        id: toggle
                        objectName: "switch"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32
                        height: 20
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: row.modelData.title
                        Accessible.checkable: true
                        Accessible.checked: row.modelData.on
                        Accessible.description: row.agents
                            ? IslandChrome.text("Leva à aba Agentes, onde ficam Conectar e Desconectar") : ""
                        contentItem: Rectangle {
                            implicitWidth: 32
                            implicitHeight: 20
                            radius: height / 2
                            color: row.modelData.on ? Theme.palette.success : Theme.palette.surfaceHover
                            Rectangle {
                                x: row.modelData.on ? parent.width - width - 2 : 2
                                y: 2
                                width: 16
                                height: 16
                                radius: 8
                                color: "#ffffff"
                            }
                        }
                        onClicked: card.checklist.flip(row.modelData.item, !row.modelData.on)
                        Loader {
                            anchors.fill: parent
                            active: row.agents
                            sourceComponent: IslandHelp {
                                text: IslandChrome.text("Abre a aba Agentes para conectar ou desconectar")
                            }
                        }
                    }
                }
            }
        }
    }
}
