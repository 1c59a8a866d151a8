import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Skerrow.Design
import Skerrow.Settings

// The global hotkeys: each action's combination on a button that records a new one, and a menu that turns the
// action on with its factory combination or off. A refusal is told under the list. Where the desktop's own
// settings hold the main key (GNOME on Wayland), its row writes them only from the preview's own button.
SettingsGroup {
    id: group

    property HotkeysSectionModel section: null

    header: qsTr("Atalhos de teclado")

    ConnectPreviewSheet {
        id: desktopSheet
        objectName: "desktopShortcutSheet"
        title: qsTr("Criar o atalho nas configurações do GNOME")
        note: qsTr("O Brimlet escreve nas configurações do GNOME exatamente isto; “Remover do GNOME” tira depois.")
        connectTitle: qsTr("Criar no GNOME")
        onConnectRequested: { if (group.section) group.section.writeDesktopShortcut() }
    }

    // qmllint disable unqualified
    Repeater {
        model: group.section ? group.section.rows : []
        delegate: SettingsRow {
            id: row
            required property var modelData
            objectName: "hotkey-" + modelData.action
            width: parent ? parent.width : 0
            title: modelData.title
            help: modelData.help

            SettingsButton {
                objectName: "desktop-" + row.modelData.action
                visible: row.modelData.desktopAction.length > 0
                text: row.modelData.desktopActionTitle
                onClicked: {
                    if (!group.section) return
                    if (row.modelData.desktopAction === "remove") {
                        group.section.removeDesktopShortcut()
                        return
                    }
                    desktopSheet.preview = group.section.desktopPreview()
                    desktopSheet.open()
                }
            }
            SettingsButton {
                objectName: "record-" + row.modelData.action
                Layout.minimumWidth: 120
                text: row.modelData.recording ? qsTr("Digite o atalho…") : row.modelData.label
                onClicked: { if (group.section) group.section.start(row.modelData.action) }
            }
            SettingsButton {
                objectName: "more-" + row.modelData.action
                Layout.minimumWidth: 28
                Layout.minimumHeight: 28
                text: "\u2026"
                Accessible.name: qsTr("Mais opções")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Mais opções")
                onClicked: menu.popup()
                Menu {
                    id: menu
                    MenuItem {
                        objectName: "default-" + row.modelData.action
                        text: row.modelData.menuTitle
                        onTriggered: { if (group.section) group.section.useDefault(row.modelData.action) }
                    }
                    MenuItem {
                        objectName: "off-" + row.modelData.action
                        text: qsTr("Desligar")
                        onTriggered: { if (group.section) group.section.turnOff(row.modelData.action) }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified

    Text {
        objectName: "hotkeyProblem"
        width: parent ? parent.width : 0
        visible: text.length > 0
        topPadding: 6
        bottomPadding: 8
        text: group.section ? group.section.problem : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font.caption
        color: Theme.palette.warning
    }

    // Leaving the page ends a recording, and the grabs come back.
    Component.onDestruction: { if (group.section) group.section.stop() }
}
