import QtQuick
import Skerrow.Settings

// The "Clipboard" page: a form holding only its section.
SettingsForm {
    id: page

    property AppIdentifierList pane: null
    property SettingsPreferences preferences: null

    ClipboardSection {
        width: parent.width
        preferences: page.preferences
        ignored: page.pane
    }
}
