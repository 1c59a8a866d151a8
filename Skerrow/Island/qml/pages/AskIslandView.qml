import QtQuick

// The assistant's panel over the open island's content.
PagePlaceholder {
    signal close()
    implicitWidth: 360
    implicitHeight: 180
}
