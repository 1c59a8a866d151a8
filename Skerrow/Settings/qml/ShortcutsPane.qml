import QtQuick
import Skerrow.Settings

// The "Atalhos" page: the items of the island's Shortcuts tab, moved, removed and added here. There is no
// Shortcuts app on this system, so there is no menu of its shortcuts.
SettingsForm {
    id: page

    property ShortcutsPaneModel pane: null
    property SettingsPreferences preferences: null

    SettingsGroup {
        width: parent.width
        header: qsTr("Atalhos")
        footer: (page.pane ? page.pane.footer : "") + "\n"
            + qsTr("As teclas globais (abrir a ilha, aprovar, negar) ficam em Geral, em Atalhos de teclado.")

        SettingsNote {
            objectName: "empty"
            width: parent.width
            visible: page.pane !== null && page.pane.rows.length === 0
            text: qsTr("Nenhum atalho adicionado. As ferramentas fixas da aba, como Ficar acordado e Espelho, não entram aqui. Use o botão abaixo ou arraste apps e pastas para a aba Atalhos da ilha.")
        }
        Repeater {
            model: page.pane ? page.pane.rows : []
            // The rows act on the page's model, which lives outside them.
            // qmllint disable unqualified
            delegate: SettingsRow {
                id: item

                required property var modelData

                objectName: "shortcut-" + modelData.id
                width: parent ? parent.width : 0
                title: (modelData.broken ? "⚠ " : "") + modelData.name
                help: modelData.help
                SettingsButton {
                    objectName: "up"
                    text: "↑"
                    Accessible.name: qsTr("Mover para cima")
                    onClicked: page.pane.move(item.modelData.id, -1)
                }
                SettingsButton {
                    objectName: "down"
                    text: "↓"
                    Accessible.name: qsTr("Mover para baixo")
                    onClicked: page.pane.move(item.modelData.id, 1)
                }
                SettingsButton {
                    objectName: "remove"
                    text: qsTr("Remover")
                    onClicked: page.pane.remove(item.modelData.id)
                }
            }
        }
        Row {
            width: parent.width
            topPadding: 8
            bottomPadding: 8
            spacing: 8
            SettingsButton {
                objectName: "addFiles"
                enabled: page.pane !== null && !page.pane.full
                text: qsTr("Adicionar app ou pasta…")
                onClicked: page.pane.chooseFiles()
            }
            SettingsButton {
                objectName: "addFolder"
                enabled: page.pane !== null && !page.pane.full
                text: qsTr("Adicionar pasta…")
                onClicked: page.pane.chooseFolder()
            }
        }
    }
}
