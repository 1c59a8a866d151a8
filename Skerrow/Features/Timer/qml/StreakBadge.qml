import QtQuick
import Skerrow.Design

// The count of days in a row with a completed focus.
Item {
    id: badge

    property int days: 0
    property string text
    property string label
    readonly property color tint: days >= 1 ? Theme.palette.timer : Theme.palette.text3

    objectName: "streakBadge"
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: row
        spacing: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: badge.days >= 1 ? "flame.fill" : "flame"
            color: badge.tint
            pointSize: Theme.font.body.pixelSize
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            font: Theme.font.body
            color: badge.tint
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
    }
    IslandHelp { text: qsTr("Dias seguidos com foco completo") }
}
