import QtQuick
import Skerrow.Design
import Skerrow.Agents

// The composer under the session list: a message is copied and the session's terminal brought forward, where
// the user pastes it; in new-agent mode the text is the task and the shell line that starts the agent is copied
// and a terminal opened in its folder.
Column {
    id: root

    property MessageFieldModel field: null
    property int focusToken: 0
    // The sessions service's last error: a refused jump shows here, under the text it kept.
    property string error
    readonly property var texts: field ? field.texts : ({})

    spacing: 4
    // Shown anew, the field starts empty.
    onVisibleChanged: if (field) visible ? field.fieldShown() : field.fieldHidden()
    Component.onCompleted: if (field && visible) field.fieldShown()

    component SmallButton: IslandButton {
        id: small
        // A click leaves the keyboard with the text field.
        focusPolicy: Qt.TabFocus
        property string symbol
        property color tint: Theme.palette.text3
        width: 28
        height: 28
        contentItem: SymbolLabel { symbol: small.symbol; tint: small.tint }
    }

    component Capsule: IslandButton {
        id: capsule
        // A click leaves the keyboard with the text field.
        focusPolicy: Qt.TabFocus
        property string title
        property string symbol
        property bool active: true
        contentItem: CapsuleLabel {
            title: capsule.title
            symbol: capsule.symbol
            spacing: 8
            color: capsule.active ? Theme.palette.accent : Theme.palette.cardStrong
            ink: capsule.active ? Theme.palette.onAccent : Theme.palette.text3
        }
    }

    // One agent of the picker.
    component Segment: IslandButton {
        id: segment
        // A click leaves the keyboard with the text field.
        focusPolicy: Qt.TabFocus
        property int index
        property MessageFieldModel field: null
        width: 220 / 3
        height: 24
        visible: field !== null && index < field.agentTitles.length
        onClicked: field.agentIndex = index
        contentItem: CapsuleLabel {
            fixedWidth: 220 / 3
            capsuleHeight: 24
            title: segment.field && segment.index < segment.field.agentTitles.length ? segment.field.agentTitles[segment.index] : ""
            ink: Theme.palette.text
            color: segment.field && segment.field.agentIndex === segment.index ? Theme.palette.cardStrong : "transparent"
        }
    }

    component Caption: Text {
        font: Theme.font.caption
        maximumLineCount: 1
        textFormat: Text.PlainText
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    }

    Rectangle {
        id: fieldBox
        objectName: "fieldRow"
        width: root.width
        height: 34
        radius: height / 2
        color: Theme.palette.card
        z: assist.z

        Row {
            id: fieldRow
            anchors { fill: parent; leftMargin: 16; rightMargin: 4 }
            spacing: 8

            IslandTextField {
                id: textField
                objectName: "messageText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(60, fieldRow.width - statuses.width - buttons.width - 2 * fieldRow.spacing
                                    - (assist.visible ? assist.width + fieldRow.spacing : 0))
                height: 24
                text: root.field ? root.field.text : ""
                placeholder: root.field ? root.field.placeholder : ""
                focusToken: root.focusToken
                onTextEdited: text => { if (root.field) root.field.text = text }
                onKeyboardRequested: if (root.field) root.field.requestKeyboard()
                onSubmitted: if (root.field) root.field.submit()
                onEscaped: if (root.field) root.field.escape()
            }

            TextAssist {
                id: assist
                anchors.verticalCenter: parent.verticalCenter
                field: fieldBox
                text: textField.text
                grow: "up"
                onReplaced: (text) => { if (root.field) root.field.text = text }
            }

            Row {
                id: statuses
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Caption {
                    objectName: "destination"
                    visible: text.length > 0
                    width: Math.min(implicitWidth, 160)
                    elide: Text.ElideRight
                    text: root.field ? root.field.destination : ""
                    color: Theme.palette.text3
                }
                Caption {
                    objectName: "ended"
                    visible: root.field ? root.field.ended : false
                    text: root.texts.ended || ""
                    color: Theme.palette.warning
                }
                Caption {
                    objectName: "truncated"
                    visible: root.field ? root.field.truncated : false
                    text: root.texts.truncated || ""
                    color: Theme.palette.warning
                }
                Caption {
                    objectName: "copied"
                    visible: root.field ? root.field.copied : false
                    text: root.texts.copied || ""
                    color: Theme.palette.text3
                }
            }

            Row {
                id: buttons
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SmallButton {
                    objectName: "micButton"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: root.field && root.field.listening ? "stop.circle.fill" : "mic"
                    tint: root.field && root.field.listening ? Theme.palette.accent : Theme.palette.text3
                    Accessible.name: root.field && root.field.listening ? (root.texts.listening || "") : (root.texts.speak || "")
                    onClicked: root.field.toggleVoice()
                    IslandHelp {
                        text: root.field && root.field.listening ? (root.texts.listening || "") : (root.field ? root.field.speakHelp : "")
                    }
                }
                SmallButton {
                    objectName: "newAgentButton"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "plus.rectangle.on.folder"
                    tint: root.field && root.field.newMode ? Theme.palette.accent : Theme.palette.text3
                    Accessible.name: root.texts.newAgent || ""
                    onClicked: root.field.toggleNewMode()
                    IslandHelp { text: root.texts.newAgentHelp || "" }
                }
                Capsule {
                    objectName: "sendButton"
                    anchors.verticalCenter: parent.verticalCenter
                    title: root.texts.send || ""
                    symbol: "arrow.up.right"
                    active: root.field ? root.field.sendEnabled : false
                    enabled: active
                    onClicked: root.field.send()
                    IslandHelp { text: root.field ? root.field.sendHelp : "" }
                }
            }
        }
    }

    Column {
        objectName: "newAgentRow"
        visible: root.field ? root.field.newMode : false
        width: root.width
        leftPadding: 16
        spacing: 4

        Row {
            width: root.width - 16
            spacing: 8
            Row {
                objectName: "agentPicker"
                visible: root.field ? root.field.showsPicker : false
                anchors.verticalCenter: parent.verticalCenter
                width: 220
                Accessible.name: root.texts.agent || ""
                Segment { index: 0; field: root.field }
                Segment { index: 1; field: root.field }
                Segment { index: 2; field: root.field }
            }
            IslandButton {
                objectName: "folderButton"
                focusPolicy: Qt.TabFocus
                anchors.verticalCenter: parent.verticalCenter
                height: 24
                onClicked: root.field.chooseFolder()
                contentItem: Text {
                    text: root.field ? root.field.folderLabel : ""
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                IslandHelp { text: root.field ? root.field.folderHelp : "" }
            }
            Capsule {
                objectName: "openTerminalButton"
                anchors.verticalCenter: parent.verticalCenter
                title: root.texts.openTerminal || ""
                active: true
                enabled: root.field ? root.field.canOpenTerminal : false
                opacity: enabled ? 1 : 0.5
                onClicked: root.field.copyAndOpenTerminal()
                IslandHelp { text: root.texts.openTerminalHelp || "" }
            }
        }
        TextEdit {
            objectName: "commandLine"
            width: root.width - 16
            readOnly: true
            selectByMouse: true
            text: root.field ? root.field.commandLine : ""
            font: Theme.font.caption
            color: Theme.palette.text3
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
        }
    }

    Text {
        objectName: "notice"
        visible: text.length > 0
        leftPadding: 16
        width: root.width
        text: root.field ? root.field.notice : ""
        font: Theme.font.caption
        color: Theme.palette.text3
        wrapMode: Text.Wrap
        maximumLineCount: 2
        textFormat: Text.PlainText
    }
    Text {
        objectName: "error"
        visible: text.length > 0
        leftPadding: 16
        width: root.width
        text: root.error
        font: Theme.font.caption
        color: Theme.palette.danger
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    Text {
        objectName: "voiceProblem"
        visible: text.length > 0
        leftPadding: 16
        width: root.width
        text: root.field ? root.field.voiceProblem : ""
        font: Theme.font.caption
        color: Theme.palette.warning
        wrapMode: Text.Wrap
        maximumLineCount: 2
        textFormat: Text.PlainText
    }
}
