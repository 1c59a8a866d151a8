import QtQuick
import QtQuick.Layouts

// A row of a settings group: the label on the leading side, its controls on the trailing side.
Item {
    id: row

    property string title
    property string help
    property bool helpWarns: false
    default property alias controls: trailing.data

    implicitHeight: Math.max(label.implicitHeight, trailing.implicitHeight) + 16

    SettingsLabel {
        id: label
        anchors.left: parent.left
        anchors.right: trailing.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        title: row.title
        help: row.help
        helpWarns: row.helpWarns
    }
    RowLayout {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
