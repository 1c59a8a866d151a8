import QtQuick
import Skerrow.Settings

// A settings row whose switch is one Bool preference, written as the user flips it.
SettingsRow {
    id: row

    property SettingsPreferences preferences: null
    property string key
    property bool fallback: false
    readonly property bool on: value.value

    PreferenceValue {
        id: value
        store: row.preferences
        key: row.key
        fallback: row.fallback
    }
    SettingsSwitch {
        objectName: "switch-" + row.key
        text: row.title
        checked: value.value
        onToggled: value.set(checked)
    }
}
