import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design

// One entry of a `ShortcutsMenu`, with a check mark when `marked`, in the danger colour when `destructive`.
Controls.MenuItem {
    id: entry

    property bool marked: false
    property bool destructive: false

    implicitHeight: 26
    topPadding: 4
    bottomPadding: 4
    leftPadding: 10
    rightPadding: 10

    contentItem: Row {
        spacing: entry.marked ? 6 : 0
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: entry.marked ? 12 : 0
            height: 12
            pointSize: 12
            visible: entry.marked
            name: "checkmark"
            color: Theme.palette.text
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            font: Theme.font.body
            color: entry.destructive ? Theme.palette.danger : Theme.palette.text
            textFormat: Text.PlainText
        }
    }
    background: Rectangle {
        radius: 6
        color: entry.highlighted ? Theme.palette.surfaceHover : "transparent"
    }
}
