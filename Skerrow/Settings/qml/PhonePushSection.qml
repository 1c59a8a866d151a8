import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design
import Skerrow.Settings

// The phone notice of a permission request left waiting: the service, its credentials (only ever stored in the
// keyring), the wait before the notice, and a test.
Column {
    id: section

    property PhonePushSectionModel model: null
    property SettingsPreferences preferences: null

    PreferenceValue {
        id: enabled
        store: section.preferences
        key: PreferenceKeys.phonePushEnabled
    }
    PreferenceValue {
        id: delay
        store: section.preferences
        key: PreferenceKeys.phonePushDelay
    }

    SettingsRow {
        width: parent.width
        title: qsTr("Aviso no celular")
        help: qsTr("Quando um pedido de permissão fica parado, manda só \"um pedido espera você no computador\" pelo seu ntfy, Pushover ou Telegram. Aprovar continua só aqui.")
        SettingsSwitch {
            objectName: "switch-phonePushEnabled"
            text: qsTr("Aviso no celular")
            checked: enabled.value
            onToggled: enabled.set(checked)
        }
    }

    Column {
        id: fields
        objectName: "phonePushFields"
        visible: enabled.value && section.model !== null
        width: parent.width
        leftPadding: 12

        readonly property real fieldWidth: width - leftPadding
        readonly property int provider: section.model ? section.model.provider : 0

        SettingsRow {
            width: fields.fieldWidth
            title: qsTr("Serviço")
            SettingsPicker {
                objectName: "provider"
                model: ["ntfy", "Pushover", "Telegram"]
                currentIndex: Math.min(Math.max(fields.provider, 0), 2)
                onActivated: index => section.model.provider = index
            }
        }

        SettingsField {
            visible: fields.provider === 0
            width: fields.fieldWidth
            objectName: "field-server"
            label: qsTr("Servidor (https)")
            text: section.model ? section.model.server : ""
            onEdited: text => section.model.server = text
        }
        SettingsField {
            visible: fields.provider === 0
            width: fields.fieldWidth
            objectName: "field-topic"
            label: qsTr("Tópico (é a senha: quem souber lê os avisos)")
            text: section.model ? section.model.topic : ""
            onEdited: text => section.model.topic = text
            SettingsButton {
                objectName: "generateTopic"
                text: qsTr("Gerar")
                onClicked: section.model.generateTopic()
            }
        }
        SettingsField {
            visible: fields.provider === 0
            width: fields.fieldWidth
            secret: true
            objectName: "field-ntfyToken"
            label: qsTr("Token (opcional; vai para este servidor)")
            text: section.model ? section.model.ntfyToken : ""
            onEdited: text => section.model.ntfyToken = text
        }
        SettingsField {
            visible: fields.provider === 1
            width: fields.fieldWidth
            secret: true
            objectName: "field-pushoverUser"
            label: qsTr("Chave do usuário")
            text: section.model ? section.model.pushoverUser : ""
            onEdited: text => section.model.pushoverUser = text
        }
        SettingsField {
            visible: fields.provider === 1
            width: fields.fieldWidth
            secret: true
            objectName: "field-pushoverToken"
            label: qsTr("Token do app")
            text: section.model ? section.model.pushoverToken : ""
            onEdited: text => section.model.pushoverToken = text
        }
        SettingsField {
            visible: fields.provider !== 0 && fields.provider !== 1
            width: fields.fieldWidth
            secret: true
            objectName: "field-botToken"
            label: qsTr("Token do bot")
            text: section.model ? section.model.botToken : ""
            onEdited: text => section.model.botToken = text
        }
        SettingsField {
            visible: fields.provider !== 0 && fields.provider !== 1
            width: fields.fieldWidth
            objectName: "field-chat"
            label: qsTr("Chat id")
            text: section.model ? section.model.chat : ""
            onEdited: text => section.model.chat = text
        }

        SettingsRow {
            width: fields.fieldWidth
            title: section.model ? section.model.delayLabel(delay.value) : ""
            SpinBox {
                objectName: "delay"
                from: 15
                to: 90
                stepSize: 15
                value: Math.min(Math.max(delay.value, 15), 90)
                onValueModified: delay.set(value)
            }
        }

        Flow {
            width: fields.fieldWidth
            spacing: 8
            topPadding: 6
            bottomPadding: 8
            SettingsButton {
                objectName: "savePush"
                text: qsTr("Salvar")
                onClicked: section.model.save()
            }
            SettingsButton {
                objectName: "testPush"
                text: qsTr("Mandar teste")
                enabled: section.model !== null && section.model.hasCredentials
                onClicked: section.model.test()
            }
            SettingsButton {
                objectName: "deletePush"
                text: qsTr("Apagar dados")
                enabled: section.model !== null && section.model.hasCredentials
                onClicked: section.model.remove()
            }
            Text {
                objectName: "pushMark"
                visible: section.model !== null && section.model.mark.length > 0
                height: Math.max(26, implicitHeight)
                verticalAlignment: Text.AlignVCenter
                width: Math.min(implicitWidth, fields.fieldWidth)
                wrapMode: Text.Wrap
                text: section.model ? section.model.markText : ""
                textFormat: Text.PlainText
                font: Theme.font.body
                color: section.model && section.model.mark === "saved" ? Theme.window.text2 : Theme.palette.danger
            }
            Text {
                objectName: "pushResult"
                visible: section.model !== null && section.model.lastResult.length > 0
                height: 26
                verticalAlignment: Text.AlignVCenter
                text: section.model ? section.model.lastResult : ""
                textFormat: Text.PlainText
                font: Theme.font.caption
                color: Theme.window.text2
            }
        }
    }
}
