import QtQuick
import Skerrow.Settings

// The "Espelho" section; its settings are not built yet.
PanePlaceholder {
    property SettingsPreferences preferences: null

    height: 200
    title: qsTr("Espelho")
}
