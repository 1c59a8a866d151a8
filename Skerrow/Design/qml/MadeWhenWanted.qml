import QtQuick

// A view made the first time it is wanted, then kept: one that is never wanted costs the view's start nothing, and
// one that is wanted again shows at once. Shown only while wanted.
Loader {
    // The view shows now.
    property bool wanted: false
    property bool made: false

    active: wanted || made
    visible: wanted
    onWantedChanged: if (wanted) made = true
    Component.onCompleted: made = wanted
}
