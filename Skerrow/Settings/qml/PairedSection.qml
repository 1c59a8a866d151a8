import QtQuick
import Skerrow.Design

// The paired Macs of the Agents page; its settings are not built yet.
SettingsGroup {
    header: qsTr("Outros Macs")

    Text {
        width: parent.width
        topPadding: 10
        bottomPadding: 10
        text: qsTr("Estes ajustes ainda não estão aqui.")
        textFormat: Text.PlainText
        font: Theme.font.caption
        color: Theme.palette.text2
    }
}
