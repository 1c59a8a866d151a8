import QtQuick
import Skerrow.Design

// A request's risk class as a capsule: its wording and symbol in the colour of its level, on the same colour
// faintly. It keeps its natural size whatever the width around it.
Rectangle {
    id: seal

    property string title
    property string symbol
    // "success", "warning" or "danger".
    property string tone
    readonly property color toneColor: tone === "success" ? Theme.palette.success
                                       : tone === "danger" ? Theme.palette.danger : Theme.palette.warning

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 4
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Qt.alpha(toneColor, 0.2)
    Accessible.role: Accessible.StaticText

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: seal.symbol
            pointSize: Theme.font.caption.pixelSize
            color: seal.toneColor
        }
        Text {
            objectName: "riskSealTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: seal.title
            font: Theme.font.caption
            color: seal.toneColor
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
}
