import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Skerrow.Design

// A confirmation with its choices stacked; any choice closes it, and Escape is the last one (the cancel).
Popup {
    id: dialog

    property string title
    property string message
    property var choices: []

    signal chosen(int index)

    modal: true
    focus: true
    anchors.centerIn: T.Overlay.overlay
    width: 380
    padding: 20
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        radius: 12
        color: Theme.window.group
        border.color: Theme.window.sheetBorder
    }

    Column {
        width: dialog.availableWidth
        spacing: 12
        Text {
            objectName: "dialogTitle"
            width: parent.width
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font.headline
            color: Theme.window.text
        }
        Text {
            width: parent.width
            text: dialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font.caption
            color: Theme.window.text2
        }
        // qmllint disable unqualified
        Repeater {
            model: dialog.choices
            delegate: SettingsButton {
                required property string modelData
                required property int index
                objectName: "choice-" + index
                width: parent ? parent.width : 0
                text: modelData
                onClicked: {
                    dialog.close()
                    dialog.chosen(index)
                }
            }
        }
        // qmllint enable unqualified
    }
}
