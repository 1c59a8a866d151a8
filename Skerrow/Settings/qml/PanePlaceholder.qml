import QtQuick
import Skerrow.Design

// What a page shows until its settings are built.
Item {
    id: placeholder

    property string title

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 360)
        spacing: 6
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: placeholder.title
            textFormat: Text.PlainText
            font: Theme.font.title
            color: Theme.window.text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Estes ajustes ainda não estão aqui.")
            textFormat: Text.PlainText
            font: Theme.font.caption
            color: Theme.window.text2
        }
    }
}
