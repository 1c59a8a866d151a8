import QtQuick
import Skerrow.Design

// One percentage row of the system card: its title, its value and, on a wide card, a small bar.
Item {
    id: row

    property string title
    property string value
    // 0 to 1.
    property real fill: 0
    property color tint
    property bool bar: false

    implicitHeight: valueText.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: title
    Accessible.description: value

    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, row.width - valueText.implicitWidth - 4 - (row.bar ? 32 : 0))
        text: row.title
        font: Theme.font.secondary
        // In a one-column card the title gives way to the value by shrinking a little.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(Theme.font.secondary.pixelSize * 0.7)
        color: Theme.palette.text2
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
    Text {
        id: valueText
        anchors.right: barTrack.visible ? barTrack.left : parent.right
        anchors.rightMargin: barTrack.visible ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: row.value
        font.family: Theme.font.secondary.family
        font.pixelSize: Theme.font.secondary.pixelSize
        color: Theme.palette.text
        textFormat: Text.PlainText
    }
    Rectangle {
        id: barTrack
        objectName: "systemBar"
        visible: row.bar
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 4
        radius: 2
        color: Theme.palette.cardStrong
        Rectangle {
            width: row.fill * parent.width
            height: parent.height
            radius: 2
            color: row.tint
        }
    }
}
