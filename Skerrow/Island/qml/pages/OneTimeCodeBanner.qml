import QtQuick

// The banner of a one-time code on offer; without one it takes no room.
Item {
    property var model: null
    implicitHeight: 0
    visible: implicitHeight > 0
}
