import QtQuick
import Skerrow.Design

// The island's single-line text field. The island takes the keyboard only when asked, so the field asks
// (`keyboardRequested`) before it takes the focus: on a click, and when `focusToken` changes after the first
// display. Return and Escape go to the owner and insert nothing.
Item {
    id: root

    property string text
    property string placeholder
    property int focusToken: 0
    readonly property alias input: input

    signal textEdited(string text)
    signal keyboardRequested()
    signal submitted()
    signal escaped()

    // The token last acted on; the first display never takes the focus.
    property int seenToken: 0
    Component.onCompleted: seenToken = focusToken

    implicitHeight: 24
    implicitWidth: 120

    onTextChanged: if (input.text !== text) input.text = text
    onFocusTokenChanged: {
        if (focusToken === seenToken) return
        seenToken = focusToken
        focusLater.restart()
    }

    // After the update that saw the new token.
    Timer {
        id: focusLater
        interval: 0
        onTriggered: root.takeFocus()
    }

    function takeFocus() {
        root.keyboardRequested()
        if (input.activeFocus) return
        input.forceActiveFocus()
        if (input.activeFocus) input.cursorPosition = input.text.length
    }

    Text {
        objectName: "placeholder"
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        visible: input.text.length === 0
        text: root.placeholder
        color: Theme.palette.text3
        font.pixelSize: 12
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    TextInput {
        id: input
        objectName: "textInput"
        anchors.fill: parent
        verticalAlignment: TextInput.AlignVCenter
        color: Theme.palette.text
        selectionColor: Theme.palette.accent
        font.pixelSize: 12
        clip: true
        selectByMouse: true
        onTextEdited: root.textEdited(text)
        Keys.onReturnPressed: event => { event.accepted = true; root.submitted() }
        Keys.onEnterPressed: event => { event.accepted = true; root.submitted() }
        Keys.onEscapePressed: event => { event.accepted = true; root.escaped() }
    }

    // The first click on the island that does not hold the keyboard asks for it and still places the caret.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onPressed: mouse => {
            root.keyboardRequested()
            input.forceActiveFocus()
            input.cursorPosition = input.positionAt(mouse.x, mouse.y)
            mouse.accepted = false
        }
    }
}
