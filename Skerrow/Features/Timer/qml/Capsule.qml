import QtQuick
import Skerrow.Design

// The capsule face of the timer's chips and pills: an optional symbol and an optional line of text, centred on a
// filled capsule at least `minWidth` × `minHeight` points.
Rectangle {
    id: capsule

    property string text
    property string symbol
    property font font: Theme.font.body
    property color textColor: Theme.palette.text
    property real sidePadding: 0
    property real verticalPadding: 0
    property real minWidth: 0
    property real minHeight: 0

    implicitWidth: Math.max(minWidth, row.implicitWidth + 2 * sidePadding)
    implicitHeight: Math.max(minHeight, row.implicitHeight + 2 * verticalPadding)
    radius: height / 2

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon {
            visible: capsule.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: capsule.symbol
            color: capsule.textColor
            pointSize: capsule.font.pixelSize
        }
        Text {
            visible: capsule.text !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: capsule.text
            font: capsule.font
            color: capsule.textColor
            textFormat: Text.PlainText
            maximumLineCount: 1
        }
    }
}
