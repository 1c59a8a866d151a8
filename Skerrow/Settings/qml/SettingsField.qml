import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design

// A labelled text field of a settings row; a secret one shows dots. Its text is shown and kept as typed.
Item {
    id: field

    property string label
    property alias text: input.text
    property bool secret: false
    default property alias trailing: extra.data

    signal edited(string text)

    implicitHeight: Math.max(caption.implicitHeight, input.implicitHeight) + 12

    Text {
        id: caption
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width * 0.45)
        text: field.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.font.body
        color: Theme.palette.text
    }
    TextField {
        id: input
        objectName: "field"
        anchors.left: caption.right
        anchors.leftMargin: 12
        anchors.right: extra.left
        anchors.rightMargin: extra.width > 0 ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        echoMode: field.secret ? TextInput.Password : TextInput.Normal
        selectByMouse: true
        font: Theme.font.body
        color: Theme.palette.text
        Accessible.name: field.label
        onTextEdited: field.edited(text)
        background: Rectangle {
            implicitHeight: 26
            radius: 6
            color: "#38383b"
            border.color: input.activeFocus ? Theme.palette.accent : "#4a4a4e"
        }
    }
    Row {
        id: extra
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
