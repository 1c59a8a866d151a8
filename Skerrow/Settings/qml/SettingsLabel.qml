import QtQuick
import Skerrow.Design

// The two-line label of a settings row: a title, and under it, when there is one, a help text.
Column {
    id: label

    property string title
    property string help
    // The help tells of something that went wrong.
    property bool helpWarns: false

    spacing: 4

    Text {
        width: label.width
        text: label.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font.body
        color: Theme.window.text
    }
    Text {
        width: label.width
        visible: label.help.length > 0
        text: label.help
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font.caption
        color: label.helpWarns ? Theme.palette.danger : Theme.window.text2
    }
}
