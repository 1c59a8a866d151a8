import QtQuick
import Skerrow.Settings

// The "Clipboard" page: a form holding only its section.
SettingsForm {
    id: page

    property var pane: null
    property SettingsPreferences preferences: null

    ClipboardSection {
        width: parent.width
        preferences: page.preferences
    }
}
