import QtQuick
import Skerrow.Settings

// The "Ilha fechada" page; its settings are not built yet.
PanePlaceholder {
    property var pane: null
    property SettingsPreferences preferences: null

    title: qsTr("Ilha fechada")
}
