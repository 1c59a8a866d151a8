import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design

// One entry of an `IslandMenu`: a check mark when checked or `marked`, the danger colour when `destructive`, dimmed
// when it cannot be chosen, and a chevron when it opens a submenu.
Controls.MenuItem {
    id: entry

    property bool marked: false
    property bool destructive: false
    readonly property bool ticked: marked || checked
    readonly property color tone: !enabled ? Theme.palette.text3 : destructive ? Theme.palette.danger : Theme.palette.text

    implicitHeight: 26
    topPadding: 4
    bottomPadding: 4
    leftPadding: 10
    rightPadding: 10

    contentItem: Row {
        spacing: entry.ticked ? 6 : 0
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: entry.ticked ? 12 : 0
            height: 12
            pointSize: 12
            visible: entry.ticked
            name: "checkmark"
            color: entry.tone
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: entry.availableWidth - (entry.ticked ? 18 : 0) - (entry.subMenu ? 16 : 0)
            text: entry.text
            font: Theme.font.body
            color: entry.tone
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 12
            pointSize: 12
            visible: entry.subMenu !== null
            name: "chevron.right"
            color: Theme.palette.text2
        }
    }
    // No indicator or arrow of the style's own: the row above draws both.
    indicator: null
    arrow: null
    background: Rectangle {
        radius: 6
        color: entry.highlighted ? Theme.palette.surfaceHover : "transparent"
    }
}
