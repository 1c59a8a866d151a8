import QtQuick
import Skerrow.Settings

// A settings row whose switch is one Bool preference, written as the user flips it.
SettingsRow {
    id: row

    property SettingsPreferences preferences: null
    property string key
    readonly property bool on: value.value

    PreferenceValue {
        id: value
        store: row.preferences
        key: row.key
    }
    SettingsSwitch {
        objectName: "switch-" + row.key
        text: row.title
        checked: value.value
        onToggled: value.set(checked)
    }
}
