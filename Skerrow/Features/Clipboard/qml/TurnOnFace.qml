import QtQuick
import Skerrow.Design

// The face of "Ligar o histórico": its title on an accent capsule.
Rectangle {
    id: face

    property string title

    implicitWidth: label.implicitWidth + 32
    implicitHeight: 28
    radius: height / 2
    color: Theme.palette.accent
    Text {
        id: label
        anchors.centerIn: parent
        text: face.title
        font: Theme.font.caption
        color: Theme.palette.islandBg
        textFormat: Text.PlainText
    }
}
