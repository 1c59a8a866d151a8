import QtQuick
import Skerrow.Settings

// A settings row whose segments store the raw value of the choice; a stored value that is none of the choices
// marks none.
SettingsRow {
    id: row

    property SettingsPreferences preferences: null
    property string key
    property var choices: []
    property var titles: []
    /// Shown while nothing usable is stored, for a key without a fallback of its own.
    property var missing: undefined

    PreferenceValue {
        id: value
        store: row.preferences
        key: row.key
        choices: row.choices
        shownWhenMissing: row.missing
    }
    SettingsSegmented {
        objectName: "segments-" + row.key
        model: row.titles
        currentIndex: value.index
        onActivated: index => value.choose(index)
    }
}
