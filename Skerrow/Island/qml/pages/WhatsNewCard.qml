import QtQuick

// The card of a new release, above Home's grid.
PagePlaceholder {
    signal close()
    implicitHeight: 56
}
