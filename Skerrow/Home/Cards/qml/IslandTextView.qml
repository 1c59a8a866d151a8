import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The island's multi-line plain-text editor. The island takes the keyboard only when asked, so a click asks
// (`keyboardRequested`) before the editor takes the focus, and still places the caret. Escape goes to the owner.
// With `maxLength`, an edit that would pass it keeps only what fits of the inserted text, whole characters only,
// and stays one step of the undo history.
Flickable {
    id: view

    property string text
    property int maxLength: 0
    property bool inputEnabled: true
    // Shown, selectable and scrolled, but not edited.
    property bool readOnly: false
    // Shown in the editor while it is empty.
    property string placeholder
    readonly property alias editor: editor

    signal textEdited(string text)
    signal keyboardRequested()
    signal escaped()

    clip: true
    contentWidth: width
    contentHeight: Math.max(height, editor.contentHeight)
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    onTextChanged: if (editor.text !== text) editor.text = text

    function ensureVisible(rect) {
        if (rect.y < contentY) contentY = rect.y
        else if (rect.y + rect.height > contentY + height) contentY = rect.y + rect.height - height
    }

    TextEdit {
        id: editor
        objectName: "islandTextEdit"

        // The text before the last edit, to see what an edit inserted.
        property string last

        width: view.width
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        font: Theme.font.body
        color: Theme.palette.text
        selectionColor: Theme.palette.accent
        selectByMouse: true
        enabled: view.inputEnabled
        readOnly: view.readOnly
        Keys.onEscapePressed: event => { event.accepted = true; view.escaped() }
        onCursorRectangleChanged: view.ensureVisible(cursorRectangle)
        onTextChanged: {
            if (view.maxLength > 0 && text.length > view.maxLength) {
                cursorPosition = TextCap.capLastEdit(textDocument, last, view.maxLength)
                return
            }
            last = text
            if (text !== view.text) view.textEdited(text)
        }

        Text {
            visible: editor.length === 0
            width: parent.width
            text: view.placeholder
            font: editor.font
            color: Theme.palette.text3
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
    }

    MouseArea {
        width: view.contentWidth
        height: view.contentHeight
        enabled: view.inputEnabled
        cursorShape: Qt.IBeamCursor
        onPressed: mouse => {
            view.keyboardRequested()
            editor.forceActiveFocus()
            editor.cursorPosition = editor.positionAt(mouse.x, mouse.y)
            mouse.accepted = false
        }
    }
}
