import QtQuick
import Skerrow.Settings

// The "Espelho" page: a form holding only its section.
SettingsForm {
    id: page

    property MirrorSectionModel pane: null
    property SettingsPreferences preferences: null

    MirrorSection {
        width: parent.width
        preferences: page.preferences
        model: page.pane
    }
}
