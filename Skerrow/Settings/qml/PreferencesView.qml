import QtQuick

// The settings window's content; its panes arrive with the settings.
Rectangle {
    color: "#1c1c1e"
}
