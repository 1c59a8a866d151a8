import QtQuick

// The onboarding window's content; its steps arrive with the onboarding.
Rectangle {
    color: "#1c1c1e"
}
