import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design

// A labelled text field of a settings row, the label above it; a secret one shows dots. Its text is shown and
// kept as typed.
Column {
    id: field

    property string label
    property alias text: input.text
    property bool secret: false
    property alias placeholder: input.placeholderText
    default property alias trailing: extra.data

    signal edited(string text)
    signal accepted()

    spacing: 4
    topPadding: 6
    bottomPadding: 6

    Text {
        width: field.width
        text: field.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font.body
        color: Theme.window.text
    }
    Item {
        width: field.width
        height: input.implicitHeight

        TextField {
            id: input
            objectName: "field"
            anchors.left: parent.left
            anchors.right: extra.left
            anchors.rightMargin: extra.width > 0 ? 8 : 0
            echoMode: field.secret ? TextInput.Password : TextInput.Normal
            selectByMouse: true
            font: Theme.font.body
            color: Theme.window.text
            Accessible.name: field.label
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()
            background: Rectangle {
                implicitHeight: 26
                radius: 6
                color: Theme.window.field
                border.color: input.activeFocus ? Theme.palette.accent : Theme.window.fieldBorder
            }
        }
        Row {
            id: extra
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
        }
    }
}
