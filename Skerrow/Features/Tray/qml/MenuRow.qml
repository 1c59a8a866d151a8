import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design

// One action of the actions card: its symbol (a spinner while tray work runs) and label; greyed and unlit when
// it cannot run. The convert row with files to convert opens the menu of their formats.
Item {
    id: row

    // {action, label, title, symbol, enabled, reason, menu}.
    property var cell: ({})
    property bool busy: false
    property var formats: []
    readonly property bool enabledRow: cell.enabled === true

    signal triggered(string action)
    signal formatChosen(string format)

    objectName: "action-" + (cell.action || "")
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: (button.hovered && row.enabledRow) || button.pressed ? Theme.palette.cardStrong : "transparent"
    }

    Controls.AbstractButton {
        id: button
        anchors.fill: parent
        hoverEnabled: true
        enabled: row.enabledRow
        Accessible.name: row.cell.title || ""
        Accessible.description: row.cell.reason || qsTr("Age nos arquivos da bandeja; se estiver vazia, pede os arquivos")
        onClicked: {
            if (row.cell.menu) formatMenu.popup(0, row.height)
            else row.triggered(row.cell.action)
        }
        contentItem: Row {
            x: 4
            spacing: 8
            opacity: row.enabledRow ? 1 : 0.55
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                SymbolIcon {
                    anchors.fill: parent
                    visible: !row.busy
                    name: row.cell.symbol || ""
                    pointSize: 14
                    color: Theme.palette.text2
                }
                Rectangle {
                    visible: row.busy
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    radius: 6
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.palette.text3
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 36
                text: row.cell.label || ""
                textFormat: Text.PlainText
                font: Theme.font.caption
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.round(Theme.font.caption.pixelSize * 0.85)
            }
        }
    }
    IslandHelp {
        text: (row.cell.title || "") + (row.cell.reason ? ": " + row.cell.reason : "")
    }

    Controls.Menu {
        id: formatMenu
        objectName: "formatMenu"
        background: Rectangle {
            implicitWidth: 190
            radius: 8
            color: Theme.palette.surface
            border.color: Theme.palette.border
            border.width: 1
        }
        Repeater {
            model: row.formats
            delegate: Controls.MenuItem {
                id: item
                required property var modelData
                objectName: "format-" + modelData.format
                text: modelData.title
                // qmllint disable unqualified
                onTriggered: row.formatChosen(modelData.format)
                // qmllint enable unqualified
                contentItem: Text {
                    text: item.text
                    font: Theme.font.body
                    color: Theme.palette.text
                    textFormat: Text.PlainText
                }
                background: Rectangle {
                    radius: 6
                    color: item.highlighted ? Theme.palette.surfaceHover : "transparent"
                }
            }
        }
    }
}
