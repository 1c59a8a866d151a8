import QtQuick

// The onboarding window's content: an empty page.
Rectangle {
    color: "#1c1c1e"
}
