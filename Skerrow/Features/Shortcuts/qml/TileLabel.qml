import QtQuick
import Skerrow.Design

// The label shared by the grid's tiles: the picture over one line of name, 88 points wide, padded 6 points at the
// top and 4 at the bottom.
Item {
    id: label

    property string title
    // The tool tiles name themselves in caption type, the others in secondary type.
    property bool caption: false
    default property alias picture: pictureSlot.data

    implicitWidth: 88
    implicitHeight: 6 + 52 + 8 + name.implicitHeight + 4

    Item {
        id: pictureSlot
        y: 6
        width: 52
        height: 52
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Text {
        id: name
        objectName: "tileTitle"
        y: 6 + 52 + 8
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: label.title
        font: label.caption ? Theme.font.caption : Theme.font.secondary
        color: Theme.palette.text2
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
}
