import QtQuick
import Skerrow.Design

// A section of a grouped form: an optional header and footer around a rounded card of rows.
Column {
    id: group

    property string header
    property string headerHelp
    property string footer
    default property alias rows: card.data

    spacing: 6

    Column {
        visible: group.header.length > 0
        width: group.width
        spacing: 4
        leftPadding: 4
        Text {
            text: group.header
            textFormat: Text.PlainText
            font: Theme.font.headline
            color: Theme.window.text
        }
        Text {
            width: group.width - 8
            visible: group.headerHelp.length > 0
            text: group.headerHelp
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font.caption
            color: Theme.window.text2
        }
    }
    Rectangle {
        width: group.width
        height: card.implicitHeight + 8
        radius: 10
        color: Theme.window.group
        border.color: Theme.window.groupBorder
        Column {
            id: card
            x: 14
            y: 4
            width: parent.width - 28
        }
    }
    Text {
        width: group.width - 8
        leftPadding: 4
        visible: group.footer.length > 0
        text: group.footer
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font.caption
        color: Theme.window.text2
    }
}
