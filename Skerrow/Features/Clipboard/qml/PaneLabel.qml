import QtQuick
import Skerrow.Design

// A title beside its symbol on one line, the face of the preview's buttons.
Row {
    id: label

    property string title
    property string symbol
    property font font: Theme.font.caption
    property color color: Theme.palette.text2

    spacing: 6
    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: label.symbol
        color: label.color
        pointSize: label.font.pixelSize
        Accessible.ignored: true
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: label.title
        font: label.font
        color: label.color
        textFormat: Text.PlainText
        maximumLineCount: 1
    }
}
