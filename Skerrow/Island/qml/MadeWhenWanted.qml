import QtQuick

// A view of the closed island made the first time it is wanted, then kept: an activity that never comes costs the
// island's start nothing, and one that comes again shows at once. Shown only while wanted.
Loader {
    // The view shows now.
    property bool wanted: false
    property bool made: false

    active: wanted || made
    visible: wanted
    onWantedChanged: if (wanted) made = true
    Component.onCompleted: made = wanted
}
