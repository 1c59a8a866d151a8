import QtQuick
import Skerrow.Design

// Marks a text the on-device model wrote.
Row {
    id: label

    property string text

    spacing: 4

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: "laptopcomputer"
        pointSize: Theme.font.caption.pixelSize
        color: Theme.palette.text2
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        font: Theme.font.caption
        color: Theme.palette.text2
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
}
