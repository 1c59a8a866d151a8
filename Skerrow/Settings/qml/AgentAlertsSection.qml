import QtQuick
import Skerrow.Settings

// Which moments of an agent's session raise an alert on the closed island.
SettingsGroup {
    id: section

    property AgentsPaneModel pane: null
    property SettingsPreferences preferences: null

    header: qsTr("Avisos na ilha fechada")

    PreferenceSwitchRow {
        id: finished
        width: parent.width
        preferences: section.preferences
        key: PreferenceKeys.alertFinished
        title: qsTr("Quando terminar")
        help: qsTr("Só turnos mais longos que a duração mínima.")
    }
    PreferenceSwitchRow {
        width: parent.width
        preferences: section.preferences
        key: PreferenceKeys.alertFailed
        title: qsTr("Quando falhar")
        help: qsTr("O último passo do turno deu erro.")
    }
    PreferenceSwitchRow {
        width: parent.width
        preferences: section.preferences
        key: PreferenceKeys.alertNeedsYou
        title: qsTr("Quando precisar de você")
        help: qsTr("O Claude Code está esperando uma resposta.")
    }
    PreferencePickerRow {
        width: parent.width
        enabled: finished.on
        opacity: enabled ? 1 : 0.5
        preferences: section.preferences
        key: PreferenceKeys.alertMinimumTurn
        choices: section.pane ? section.pane.minimumTurnChoices : []
        titles: section.pane ? section.pane.minimumTurnTitles : []
        title: qsTr("Duração mínima do turno")
    }
}
