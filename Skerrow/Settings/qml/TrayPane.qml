import QtQuick
import Skerrow.Settings

// The "Bandeja" page: what the tray keeps and for how long, the recent screenshots, and the smaller copy the
// compress action makes. Each control is one preference, which the tray reads when it needs it.
SettingsForm {
    id: page

    property var pane: null
    property SettingsPreferences preferences: null

    SettingsGroup {
        width: parent.width
        header: qsTr("Bandeja")

        PreferenceSegmentedRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.trayKeepOnQuit
            title: qsTr("Ao encerrar o app")
            help: qsTr("Guarda só a referência dos arquivos, neste computador.")
            choices: [true, false]
            titles: [qsTr("Manter"), qsTr("Limpar")]
        }
        PreferencePickerRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.trayLimit
            title: qsTr("Limite de itens")
            help: qsTr("Passando do limite, sai o mais antigo.")
            choices: [10, 30, 100]
            titles: [qsTr("%1").arg(10), qsTr("%1").arg(30), qsTr("%1").arg(100)]
        }
        PreferencePickerRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.trayMaxAgeDays
            title: qsTr("Apagar itens mais velhos que")
            help: qsTr("Só tira da bandeja; o arquivo fica onde está.")
            choices: [0, 1, 7, 30]
            titles: [qsTr("Nunca"), qsTr("1 dia"), qsTr("%1 dias").arg(7), qsTr("%1 dias").arg(30)]
        }
    }
    SettingsGroup {
        width: parent.width
        header: qsTr("Prints")

        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.screenshotsEnabled
            title: qsTr("Mostrar prints recentes")
            help: qsTr("Lê a pasta onde o sistema salva as capturas de tela. Nada é copiado.")
        }
    }
    SettingsGroup {
        objectName: "compress"
        width: parent.width
        header: qsTr("Comprimir imagem ao soltar")

        PreferencePickerRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.compressFormat
            title: qsTr("Formato")
            help: qsTr("A cópia fica ao lado do original, com \"-comprimida\" no nome.")
            choices: ["jpeg", "heic"]
            titles: [qsTr("JPEG"), qsTr("HEIC")]
            missing: "jpeg"
        }
        PreferencePickerRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.compressQuality
            title: qsTr("Qualidade")
            choices: [60, 70, 80, 90]
            titles: [qsTr("%1%").arg(60), qsTr("%1%").arg(70), qsTr("%1%").arg(80), qsTr("%1%").arg(90)]
        }
        PreferencePickerRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.compressMaxSide
            title: qsTr("Lado maior até")
            choices: [1280, 1920, 2560, 4096]
            titles: [qsTr("%1 px").arg(1280), qsTr("%1 px").arg(1920), qsTr("%1 px").arg(2560), qsTr("%1 px").arg(4096)]
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.compressKeepLocation
            title: qsTr("Manter a localização (GPS)")
            help: qsTr("Desligado, a cópia sai sem o lugar onde a foto foi tirada.")
        }
    }
}
