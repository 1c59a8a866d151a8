import QtQuick
import Skerrow.Design

// One line of a diff preview, coloured by its kind; plain text, selectable.
TextEdit {
    id: line

    required property var modelData

    width: parent ? parent.width : 0
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.WrapAnywhere
    text: modelData.text
    font: Theme.font.monoL
    selectionColor: Qt.alpha(Theme.palette.accent, 0.4)
    color: {
        switch (modelData.tone) {
        case "text2": return Theme.palette.text2
        case "warning": return Theme.palette.warning
        case "danger": return Theme.palette.danger
        case "success": return Theme.palette.success
        }
        return Theme.palette.text
    }
}
