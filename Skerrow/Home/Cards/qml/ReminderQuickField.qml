import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The line that adds a reminder from a sentence: what would be saved shows under it while typing, Return saves
// it and "Lembrete criado" follows for two seconds.
Rectangle {
    id: field

    property ReminderQuickFieldModel model

    // A text action's result, accepted.
    function takeText(text) { if (field.model) field.model.text = text }

    objectName: "reminderQuickField"
    implicitHeight: column.implicitHeight
    radius: 12
    color: Theme.palette.card

    Binding { target: field.model; property: "fieldWidth"; value: row.width; when: field.model !== null }
    Component.onDestruction: if (model) model.disappeared()
    onVisibleChanged: if (!visible && model) model.disappeared()

    Column {
        id: column
        x: 8
        width: field.width - 16
        spacing: 2

        Item {
            id: row
            width: parent.width
            height: 20
            z: assist.z
            Text {
                objectName: "reminderPlaceholder"
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0
                text: field.model ? field.model.placeholder : ""
                font.pixelSize: 12
                color: Theme.palette.text3
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            TextInput {
                id: input
                objectName: "reminderInput"
                anchors.fill: parent
                anchors.rightMargin: assist.visible ? assist.width + 4 : 0
                verticalAlignment: TextInput.AlignVCenter
                text: field.model ? field.model.text : ""
                font.pixelSize: 12
                color: Theme.palette.text
                selectionColor: Theme.palette.accent
                selectByMouse: true
                clip: true
                onTextEdited: if (field.model) field.model.text = text
                Keys.onReturnPressed: event => { event.accepted = true; if (field.model) field.model.submit() }
                Keys.onEnterPressed: event => { event.accepted = true; if (field.model) field.model.submit() }
                Keys.onEscapePressed: event => { event.accepted = true; if (field.model) field.model.escape() }
            }
            // The first click asks the island for the keyboard and still places the caret.
            MouseArea {
                anchors.fill: input
                cursorShape: Qt.IBeamCursor
                onPressed: mouse => {
                    if (field.model) field.model.clicked()
                    input.forceActiveFocus()
                    input.cursorPosition = input.positionAt(mouse.x, mouse.y)
                    mouse.accepted = false
                }
            }
            TextAssist {
                id: assist
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                field: row
                text: input.text
                grow: "down"
                onReplaced: (text) => takeText(text)
            }
        }
        Text {
            objectName: "reminderError"
            visible: field.model !== null && field.model.createError
            width: parent.width
            text: field.model ? field.model.errorText : ""
            font: Theme.font.micro
            color: Theme.palette.danger
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            objectName: "reminderStatus"
            visible: text !== ""
            width: parent.width
            text: field.model ? field.model.status : ""
            font: Theme.font.micro
            color: field.model && field.model.statusKind === "done" ? Theme.palette.success : Theme.palette.text2
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
}
