import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The "Privacidade" page: when the island keeps out of sight, and the state of each permission and data
// source, read only. There are no system pages to send the user to, so no row has a button.
SettingsForm {
    id: page

    property PrivacyPaneModel pane: null
    property SettingsPreferences preferences: null

    SettingsGroup {
        width: parent.width
        header: qsTr("Privacidade da tela")

        SettingsRow {
            width: parent.width
            title: qsTr("Esconder no compartilhamento de tela e em gravações")
            help: qsTr("Prints, gravações e chamadas de vídeo não mostram a ilha.") + "\n"
                + qsTr("Não disponível no X11: o sistema não deixa uma janela fora das capturas de tela.")
            SettingsSwitch {
                objectName: "switch-hideInCapture"
                text: qsTr("Esconder no compartilhamento de tela e em gravações")
                enabled: false
                checked: capture.value
                PreferenceValue {
                    id: capture
                    store: page.preferences
                    key: PreferenceKeys.hideInCapture
                }
            }
        }
        PreferenceSwitchRow {
            id: fullscreen
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.hideInFullscreen
            title: qsTr("Esconder com app em tela cheia")
            help: qsTr("Só na tela onde a ilha está. Volta ao sair da tela cheia.")
        }
        AppIdentifierRows {
            objectName: "allowedApps"
            width: parent.width
            visible: fullscreen.on
            list: page.pane ? page.pane.allowed : null
            addTitle: qsTr("Permitir um app em tela cheia…")
        }
    }
    SettingsGroup {
        objectName: "permissions"
        width: parent.width
        header: qsTr("Permissões")
        footer: qsTr("Sem telemetria, sem conta. A rede: a capa que o tocador indica e, só se você ligar, a letra, o clima, a % do plano, o aviso no celular, o GitHub e os computadores pareados.")
            + "\n" + qsTr("Detalhes em PRIVACY.md, que vem com o programa: Sobre › Privacidade o abre.")

        Repeater {
            model: page.pane ? page.pane.permissions : []
            delegate: SettingsRow {
                id: permission

                required property var modelData
                required property int index

                objectName: "permission-" + index
                width: parent ? parent.width : 0
                title: modelData.title
                help: modelData.help
                Text {
                    objectName: "status"
                    text: permission.modelData.status
                    textFormat: Text.PlainText
                    font: Theme.font.body
                    color: permission.modelData.good ? Theme.palette.success : Theme.window.text2
                }
            }
        }
    }
}
