import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design

// One file of the tray: its tile with its kind's icon and the type badge (a warning when the file is missing) over its shortened
// name. Dragged out, it hands over the file where it lies; the right button offers its menu.
Item {
    id: cell

    // {id, name, path, missing, badge, tone, icon, help}.
    property var entry: ({})
    readonly property bool missing: entry.missing === true
    readonly property color badgeColor: entry.tone === "red" ? Theme.palette.danger
                                        : entry.tone === "blue" ? Theme.palette.blue : Theme.palette.text3

    signal removeRequested()
    signal revealRequested()

    objectName: "trayCell"
    width: 96
    height: column.implicitHeight
    opacity: missing ? 0.55 : 1

    Accessible.role: Accessible.ListItem
    Accessible.name: missing ? entry.name + qsTr(", arquivo não encontrado") : entry.name
    Accessible.description: qsTr("Arraste para levar o arquivo; botão direito mostra as opções")

    Column {
        id: column
        width: parent.width
        spacing: 8

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 80

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.palette.cardStrong
            }
            SymbolIcon {
                objectName: "missingMark"
                visible: cell.missing
                anchors.centerIn: parent
                name: "exclamationmark.triangle"
                pointSize: Theme.font.iconL.pixelSize
                color: Theme.palette.warning
            }
            // The desktop theme's icon of the file's kind.
            Image {
                objectName: "fileIcon"
                visible: !cell.missing
                anchors.horizontalCenter: parent.horizontalCenter
                y: (parent.height - 16 - height) / 2
                width: 34
                height: 34
                source: cell.missing || !cell.entry.icon ? "" : "image://fileicon/" + cell.entry.icon
                sourceSize.width: 68
                sourceSize.height: 68
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
            Rectangle {
                objectName: "badge"
                visible: !cell.missing
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 8
                radius: 8
                color: cell.badgeColor
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: cell.entry.badge || ""
                    textFormat: Text.PlainText
                    font: Theme.font.captionBold
                    color: Theme.palette.onTile
                }
            }
        }
        FileNameText {
            objectName: "cellName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            name: cell.entry.name || ""
            font: Theme.font.secondary
            color: Theme.palette.text2
            maximumLineCount: 2
        }
    }

    IslandHoverRow { anchors.fill: parent }
    IslandHelp { text: cell.entry.help || "" }

    // What a drag hands over: the file where it lies, to be copied or linked, never moved away from the tray.
    Item {
        id: dragged
        Drag.active: drag.drag.active
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction | Qt.LinkAction
        Drag.mimeData: cell.missing ? ({}) : ({"text/uri-list": fileUrl(cell.entry.path)})

        function fileUrl(path) {
            return path ? "file://" + encodeURI(path) : ""
        }
    }
    MouseArea {
        id: drag
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        drag.target: cell.missing ? null : dragged
        onClicked: (mouse) => { if (mouse.button === Qt.RightButton) menu.popup(mouse.x, mouse.y) }
    }
    Controls.Menu {
        id: menu
        objectName: "cellMenu"
        background: Rectangle {
            implicitWidth: 200
            radius: 8
            color: Theme.palette.surface
            border.color: Theme.palette.border
            border.width: 1
        }
        Controls.MenuItem {
            id: revealItem
            objectName: "revealItem"
            text: qsTr("Mostrar na pasta")
            visible: !cell.missing
            height: visible ? implicitHeight : 0
            onTriggered: cell.revealRequested()
            contentItem: Text {
                text: revealItem.text
                font: Theme.font.body
                color: Theme.palette.text
                textFormat: Text.PlainText
            }
            background: Rectangle {
                radius: 6
                color: revealItem.highlighted ? Theme.palette.surfaceHover : "transparent"
            }
        }
        Controls.MenuItem {
            id: removeItem
            objectName: "removeItem"
            text: qsTr("Remover da bandeja")
            onTriggered: cell.removeRequested()
            contentItem: Text {
                text: removeItem.text
                font: Theme.font.body
                color: Theme.palette.text
                textFormat: Text.PlainText
            }
            background: Rectangle {
                radius: 6
                color: removeItem.highlighted ? Theme.palette.surfaceHover : "transparent"
            }
        }
    }
}
