import QtQuick
import Skerrow.Settings

// The "Clipboard" section; its settings are not built yet.
PanePlaceholder {
    property SettingsPreferences preferences: null

    height: 200
    title: qsTr("Clipboard")
}
