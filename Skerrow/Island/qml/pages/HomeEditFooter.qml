import QtQuick

// The footer of Home while its grid is edited.
PagePlaceholder {
    implicitHeight: 32
}
