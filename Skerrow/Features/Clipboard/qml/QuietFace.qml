import QtQuick

// The face of the preview's small button: the title beside its symbol, at least 28 points high.
Item {
    id: face

    property string title
    property string symbol

    implicitWidth: label.implicitWidth
    implicitHeight: Math.max(28, label.implicitHeight)
    PaneLabel {
        id: label
        anchors.centerIn: parent
        title: face.title
        symbol: face.symbol
    }
}
