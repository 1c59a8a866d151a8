import QtQuick

// The settings window's content: an empty page.
Rectangle {
    color: "#1c1c1e"
}
