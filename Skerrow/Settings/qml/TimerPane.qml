import QtQuick
import Skerrow.Settings

// The "Timer" page: the sound at the end of a countdown, heard once when chosen, and the meeting stopwatch.
// There is no trackpad to vibrate here, so its switch is left out.
SettingsForm {
    id: page

    property TimerPaneModel pane: null
    property SettingsPreferences preferences: null

    SettingsGroup {
        width: parent.width
        header: qsTr("Timer")

        SettingsRow {
            width: parent.width
            title: qsTr("Som ao terminar")
            help: qsTr("O aviso principal quando o timer acaba.")
            SettingsPicker {
                objectName: "timerSound"
                model: page.pane ? page.pane.soundTitles : []
                currentIndex: page.pane ? page.pane.soundIndex : -1
                onActivated: index => { if (page.pane) page.pane.chooseSound(index) }
            }
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.meetingStopwatch
            title: qsTr("Cronômetro nas reuniões")
            help: qsTr("Quando um evento com link começa, o cronômetro sobe com o título e para no fim. Só se ele estiver parado.")
        }
    }
}
