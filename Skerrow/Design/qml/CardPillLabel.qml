import QtQuick
import QtQuick.Layouts
import Skerrow.Design

// The capsule label of card buttons: one line of caption text, 26 points high. With `fill` it takes the whole
// width offered, else its text's width plus 32 points.
Rectangle {
    id: pill

    property string title
    property bool prominent: false
    property bool fill: false

    implicitWidth: fill && parent ? parent.width : label.implicitWidth + 32
    implicitHeight: 26
    Layout.fillWidth: fill
    radius: height / 2
    color: Theme.palette.cardStrong

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        text: pill.title
        font: Theme.font.caption
        color: pill.prominent ? Theme.palette.accent : Theme.palette.text
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
