import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The notes board card: the free-text note in the island editor, or the to-do list with its entry field, and the
// board copied or saved as Markdown. Every control is inert while the grid is being edited.
IslandCard {
    id: card

    property NotesBoardModel model
    property bool interactive: true
    property string draft
    readonly property bool compact: height < 150
    readonly property bool todoMode: model !== null && model.mode === "todos"
    readonly property var todos: model ? model.todos : []
    // The compact list's one row: the first open to-do, else the first one.
    readonly property var compactRow: {
        for (let i = 0; i < todos.length; ++i) if (!todos[i].done) return todos[i]
        return todos.length > 0 ? todos[0] : null
    }

    // The grid sizes the card; its overlays follow that size, so they must not make it.
    implicitWidth: 300
    implicitHeight: 150
    objectName: "notesBoardCard"

    function addDraft() {
        if (model && model.addTodo(draft)) draft = ""
    }

    onModelChanged: if (model) model.loadIfNeeded()
    Component.onCompleted: if (model) model.loadIfNeeded()
    // The island gives the keyboard back as it closes; the card only writes what is pending.
    Component.onDestruction: if (model) model.disappeared()

    component HeaderButton: IslandButton {
        id: button
        property string symbol
        property string label
        property bool selected: false
        width: 24
        height: 24
        Accessible.name: label
        contentItem: Item {
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: button.selected ? Theme.palette.cardStrong : "transparent"
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: button.symbol
                pointSize: Theme.font.iconS.pixelSize
                color: button.selected ? Theme.palette.accent : Theme.palette.text3
            }
        }
        IslandHelp { text: button.label }
    }

    component TodoRow: Row {
        id: row
        required property var item
        height: 24
        spacing: 8
        IslandButton {
            objectName: "todoCheck"
            width: 24
            height: 24
            enabled: card.interactive // qmllint disable unqualified
            Accessible.name: row.item.done ? qsTr("Desmarcar") : qsTr("Marcar como feita")
            onClicked: card.model.toggle(row.item.id) // qmllint disable unqualified
            contentItem: Item {
                Rectangle {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    radius: 7
                    color: row.item.done ? Theme.palette.success : "transparent"
                    border.width: row.item.done ? 0 : 1.5
                    border.color: Theme.palette.text2
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: row.item.done
                    name: "checkmark"
                    pointSize: 9
                    color: Theme.palette.surface
                }
            }
            IslandHelp { text: row.item.done ? qsTr("Desmarcar") : qsTr("Marcar como feita") }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: card.width - 32 - 24 - 24 - 16 // qmllint disable unqualified
            text: row.item.text
            font.family: Theme.font.secondary.family
            font.pixelSize: Theme.font.secondary.pixelSize
            font.strikeout: row.item.done
            color: row.item.done ? Theme.palette.text3 : Theme.palette.text
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        IslandButton {
            objectName: "todoDelete"
            width: 24
            height: 24
            enabled: card.interactive // qmllint disable unqualified
            Accessible.name: qsTr("Apagar")
            onClicked: card.model.remove(row.item.id) // qmllint disable unqualified
            contentItem: SymbolIcon {
                name: "xmark"
                pointSize: Theme.font.micro.pixelSize
                color: Theme.palette.text3
            }
            IslandHelp { text: qsTr("Apagar") }
        }
    }

    Column {
        id: body
        x: 16
        y: 16
        width: card.width - 32
        height: card.height - 32
        spacing: 8

        Row {
            id: header
            // The four buttons and the space before each: on a narrow card the title gives way to them, then
            // the count.
            readonly property real buttonsWidth: 4 * 24 + 4 * spacing
            width: parent.width
            height: 24
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: header.width >= header.buttonsWidth + implicitWidth + header.spacing
                                         + (openCount.shown ? openCount.implicitWidth + header.spacing : 0)
                text: qsTr("Notas").toUpperCase()
                font.family: Theme.font.micro.family
                font.pixelSize: Theme.font.micro.pixelSize
                font.weight: Font.DemiBold
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
            Text {
                id: openCount
                readonly property bool shown: card.todoMode && card.todos.length > 0
                objectName: "openCount"
                anchors.verticalCenter: parent.verticalCenter
                visible: shown && header.width >= header.buttonsWidth + implicitWidth
                text: card.model ? String(card.model.openCount) : ""
                Accessible.name: card.model ? card.model.openCountLabel : ""
                font.family: Theme.font.micro.family
                font.pixelSize: Theme.font.micro.pixelSize
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
            Item {
                height: 1
                width: Math.max(0, header.width - x - 4 * 24 - 4 * header.spacing)
            }
            HeaderButton {
                objectName: "copyMarkdown"
                symbol: "doc.on.doc"
                label: qsTr("Copiar como Markdown")
                enabled: card.interactive && card.model !== null && card.model.hasMarkdown
                onClicked: card.model.copyMarkdown()
            }
            HeaderButton {
                objectName: "saveMarkdown"
                symbol: "square.and.arrow.down"
                label: qsTr("Salvar .md…")
                enabled: card.interactive && card.model !== null && card.model.hasMarkdown
                onClicked: {
                    card.model.requestKeyboard(false)
                    card.model.saveMarkdown()
                }
            }
            HeaderButton {
                objectName: "noteMode"
                symbol: "note.text"
                label: qsTr("Nota")
                selected: !card.todoMode
                enabled: card.interactive
                onClicked: {
                    card.model.mode = "note"
                    card.model.requestKeyboard(false)
                }
            }
            HeaderButton {
                objectName: "todoMode"
                symbol: "checklist"
                label: qsTr("Tarefas")
                selected: card.todoMode
                enabled: card.interactive
                onClicked: {
                    card.model.mode = "todos"
                    card.model.requestKeyboard(false)
                }
            }
        }

        Item {
            width: parent.width
            height: body.height - header.height - body.spacing - (notice.visible ? notice.height + body.spacing : 0)

            IslandTextView {
                objectName: "noteEditor"
                anchors.fill: parent
                visible: !card.todoMode
                maxLength: 20000
                inputEnabled: card.interactive
                text: card.model ? card.model.note : ""
                placeholder: qsTr("Escreva uma nota…")
                Accessible.name: qsTr("Nota rápida, campo de texto")
                onTextEdited: text => { if (card.model) card.model.note = text }
                onKeyboardRequested: if (card.model) card.model.requestKeyboard(true)
                onEscaped: if (card.model) card.model.close()
            }

            Column {
                anchors.fill: parent
                visible: card.todoMode
                spacing: 4
                Item {
                    objectName: "todoDraft"
                    width: parent.width
                    height: 20
                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: draftInput.text.length === 0
                        text: qsTr("Nova tarefa")
                        font: Theme.font.secondary
                        color: Theme.palette.text3
                        textFormat: Text.PlainText
                    }
                    TextInput {
                        id: draftInput
                        objectName: "textInput"
                        anchors.fill: parent
                        verticalAlignment: TextInput.AlignVCenter
                        enabled: card.interactive
                        text: card.draft
                        font: Theme.font.secondary
                        color: Theme.palette.text
                        selectionColor: Theme.palette.accent
                        selectByMouse: true
                        clip: true
                        onTextEdited: card.draft = text
                        Keys.onReturnPressed: event => { event.accepted = true; card.addDraft() }
                        Keys.onEnterPressed: event => { event.accepted = true; card.addDraft() }
                        Keys.onEscapePressed: event => { event.accepted = true; if (card.model) card.model.close() }
                    }
                    // The island takes the keyboard only when asked: a click asks first and still places the caret.
                    MouseArea {
                        anchors.fill: parent
                        enabled: card.interactive
                        cursorShape: Qt.IBeamCursor
                        onPressed: mouse => {
                            if (card.model) card.model.requestKeyboard(true)
                            draftInput.forceActiveFocus()
                            draftInput.cursorPosition = draftInput.positionAt(mouse.x, mouse.y)
                            mouse.accepted = false
                        }
                    }
                }
                Text {
                    visible: card.todos.length === 0 && !card.compact
                    text: qsTr("Nenhuma tarefa")
                    font: Theme.font.secondary
                    color: Theme.palette.text2
                    textFormat: Text.PlainText
                }
                // A compact card has no line to spare: its notice takes the row's place while it shows.
                TodoRow {
                    objectName: "compactTodo"
                    visible: card.compact && card.compactRow !== null && !notice.visible
                    item: card.compactRow ? card.compactRow : ({ id: "", text: "", done: false })
                }
                ListView {
                    objectName: "todoList"
                    visible: !card.compact
                    width: parent.width
                    height: parent.height - 24
                    clip: true
                    spacing: 2
                    boundsBehavior: Flickable.StopAtBounds
                    model: card.compact ? [] : card.todos
                    delegate: TodoRow {
                        required property var modelData
                        item: modelData
                    }
                }
            }
        }

        Text {
            id: notice
            objectName: "notice"
            width: parent.width
            visible: card.model !== null && card.model.notice.length > 0
            text: card.model ? card.model.notice : ""
            font: Theme.font.micro
            color: Theme.palette.warning
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
}
