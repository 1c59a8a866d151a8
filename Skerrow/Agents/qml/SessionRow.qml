import QtQuick
import Skerrow.Design

// One session in the list form of the Sessions tab: state tile, title line, one sentence, the pull-request badge,
// the current file and recent tools, subagents, age, the pill of a waiting request and the terminal button. A tap on the row jumps to the terminal.
Item {
    id: root

    // The session's row values (see SessionListModel).
    property var row: ({})
    // The tab's texts.
    property var texts: ({})

    signal jump()
    signal showApproval()

    readonly property bool local: row.isLocal === true
    readonly property bool waiting: row.hasRequest === true

    implicitHeight: line.implicitHeight + 24
    implicitWidth: 400

    Accessible.role: Accessible.Button
    Accessible.name: row.rowAccessible || ""
    Accessible.onPressAction: if (root.local) root.jump()

    Rectangle {
        objectName: "requestBackground"
        visible: root.waiting
        anchors { fill: parent; topMargin: 4; bottomMargin: 4 }
        radius: 10
        color: Qt.rgba(Theme.palette.timer.r, Theme.palette.timer.g, Theme.palette.timer.b, 0.2)
    }

    TapHandler {
        onTapped: if (root.local) root.jump()
    }

    Row {
        id: line
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
        spacing: 12

        Rectangle {
            objectName: "stateTile"
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 10
            color: Theme.palette[root.row.tileColor || "blue"]
            SymbolIcon {
                anchors.centerIn: parent
                name: root.row.tileSymbol || ""
                pointSize: Theme.font.iconM.pixelSize
                color: Theme.palette.onTile
            }
        }

        Column {
            id: column
            anchors.verticalCenter: parent.verticalCenter
            width: line.width - 32 - trailing.width - 2 * line.spacing
            spacing: 4

            Row {
                spacing: 8
                width: column.width
                Text {
                    objectName: "project"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, column.width * 0.6)
                    text: root.row.project || ""
                    font: Theme.font.viceTitle
                    color: Theme.palette.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                SymbolIcon {
                    visible: root.row.unguarded === true
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exclamationmark.shield.fill"
                    pointSize: Theme.font.caption.pixelSize
                    color: Theme.palette.danger
                    Accessible.name: root.texts.unguarded || ""
                    IslandHelp { text: root.texts.unguardedHelp || "" }
                }
                Text {
                    visible: text.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.row.agentLabel || ""
                    font: Theme.font.caption
                    color: Theme.palette.text3
                    textFormat: Text.PlainText
                }
                Row {
                    visible: (root.row.remoteHost || "").length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Accessible.name: root.row.remoteLabel || ""
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "laptopcomputer"
                        pointSize: Theme.font.micro.pixelSize
                        color: Theme.palette.text3
                    }
                    Text {
                        text: root.row.remoteHost || ""
                        font: Theme.font.caption
                        color: Theme.palette.text3
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                }
                Text {
                    visible: text.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.row.originLabel || ""
                    Accessible.name: root.row.originDetail || ""
                    font: Theme.font.caption
                    color: Theme.palette.text3
                    textFormat: Text.PlainText
                }
            }

            Text {
                objectName: "subtitle"
                width: column.width
                text: root.row.rowSubtitle || ""
                font: Theme.font.body
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }

            Row {
                objectName: "badge"
                visible: (root.row.badgeText || "").length > 0
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.row.badgeSymbol || ""
                    pointSize: Theme.font.caption.pixelSize
                    color: Theme.palette[root.row.badgeColor || "text3"]
                }
                Text {
                    width: Math.min(implicitWidth, column.width - 20)
                    text: root.row.badgeText || ""
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }

            AgentActivityLines {
                width: column.width
                row: root.row
            }

            SubagentList {
                width: column.width
                row: root.row
                texts: root.texts
            }
        }

        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Text {
                objectName: "age"
                anchors.verticalCenter: parent.verticalCenter
                text: root.row.age || ""
                font: Theme.font.body
                color: Theme.palette.text3
                textFormat: Text.PlainText
            }

            IslandButton {
                objectName: "showRequest"
                visible: root.waiting
                anchors.verticalCenter: parent.verticalCenter
                width: 112
                height: 28
                Accessible.name: root.texts.showRequest || ""
                onClicked: root.showApproval()
                contentItem: CapsuleLabel {
                    fixedWidth: 112
                    title: root.texts.showRequest || ""
                    symbol: "chevron.right"
                    labelFont: Theme.font.headlineL
                    color: Theme.palette.timer
                }
            }

            IslandButton {
                objectName: "terminalButton"
                visible: root.local
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                Accessible.name: root.texts.openTerminal || ""
                onClicked: root.jump()
                contentItem: SymbolLabel { symbol: "arrow.up.right"; tint: Theme.palette.text2 }
                IslandHelp { text: root.texts.terminalHelp || "" }
            }
        }
    }
}
