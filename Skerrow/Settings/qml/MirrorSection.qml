import QtQuick
import Skerrow.Settings

// The camera mirror's settings: whether the Shortcuts tab offers it, how photos come out and where they go.
// The camera reads the same keys; nothing here starts it.
SettingsGroup {
    id: section

    property SettingsPreferences preferences: null
    property MirrorSectionModel model: null

    header: qsTr("Espelho")

    SettingsRow {
        width: parent.width
        title: qsTr("Mostrar o Espelho na aba Atalhos")
        help: qsTr("Prévia da câmera para conferir a aparência. A câmera só liga quando você abre o Espelho.")
        PreferenceValue {
            id: hidden
            store: section.preferences
            key: PreferenceKeys.mirrorHidden
        }
        SettingsSwitch {
            objectName: "switch-mirrorShown"
            text: qsTr("Mostrar o Espelho na aba Atalhos")
            checked: !hidden.value
            onToggled: hidden.set(!checked)
        }
    }
    PreferenceSwitchRow {
        width: parent.width
        preferences: section.preferences
        key: PreferenceKeys.mirrorPhotoMirrored
        title: qsTr("Espelhar a foto")
        help: qsTr("Ligado, a foto sai como num espelho. Desligado, como os outros veem você. A prévia mostra igual.")
    }
    PreferenceSegmentedRow {
        width: parent.width
        preferences: section.preferences
        key: PreferenceKeys.mirrorCountdownSeconds
        title: qsTr("Contagem antes da foto")
        help: qsTr("Um 3-2-1 sobre o espelho antes de tirar a foto. Esc ou outro clique cancela.")
        choices: [0, 3]
        titles: [qsTr("Desligada"), qsTr("3 s")]
    }
    SettingsRow {
        objectName: "photoFolder"
        width: parent.width
        title: qsTr("Pasta das fotos")
        help: section.model ? section.model.folderName : ""
        SettingsButton {
            objectName: "chooseFolder"
            text: qsTr("Escolher…")
            onClicked: if (section.model) section.model.chooseFolder()
        }
        SettingsButton {
            objectName: "defaultFolder"
            visible: section.model !== null && section.model.folderChosen
            text: qsTr("Padrão")
            onClicked: section.model.defaultFolder()
        }
    }
}
