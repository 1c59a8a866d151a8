import QtQuick
import Skerrow.Settings

// The clipboard history's switch, how many items it keeps and the applications whose copies it never records.
// The history records only while the "Clipboard" module is on as well.
SettingsGroup {
    id: section

    property SettingsPreferences preferences: null
    property AppIdentifierList ignored: null

    header: qsTr("Clipboard")

    PreferenceSwitchRow {
        id: enabled
        width: parent.width
        preferences: section.preferences
        key: PreferenceKeys.clipboardEnabled
        title: qsTr("Guardar o histórico do clipboard")
        help: qsTr("Texto, links, cores, imagens e arquivos que você copia, só neste computador. Itens marcados como sigilosos por gerenciadores de senha nunca entram.")
    }
    Column {
        objectName: "clipboardOptions"
        width: parent.width
        visible: enabled.on

        PreferencePickerRow {
            width: parent.width
            preferences: section.preferences
            key: PreferenceKeys.clipboardLimit
            title: qsTr("Guardar até")
            choices: [20, 50, 100, 200]
            titles: [qsTr("%1 itens").arg(20), qsTr("%1 itens").arg(50), qsTr("%1 itens").arg(100), qsTr("%1 itens").arg(200)]
        }
        SettingsNote {
            width: parent.width
            visible: Qt.platform.pluginName === "wayland"
            text: qsTr("Nesta sessão não dá para saber de qual app veio a cópia: a lista abaixo não vale aqui.")
        }
        AppIdentifierRows {
            width: parent.width
            list: section.ignored
            prefix: "Ignorar: "
            addTitle: qsTr("Ignorar outro app…")
        }
    }
}
