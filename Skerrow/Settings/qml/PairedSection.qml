import QtQuick
import Skerrow.Design

// The paired computers of the Agents page: the sharing switch, the paired computers with their state, and the pairing
// sheet. It only shows the service's values and calls its operations.
SettingsGroup {
    id: section

    // The PairedService, or null before the page has one.
    property var paired: null

    header: qsTr("Outros computadores")

    readonly property bool sharing: section.paired !== null && section.paired.enabled
    readonly property var peers: section.paired ? section.paired.peers : []
    readonly property string message: section.paired ? section.paired.message : ""

    Component.onCompleted: if (section.paired) section.paired.loadPeers()
    onPairedChanged: if (section.paired) section.paired.loadPeers()

    SettingsRow {
        width: parent.width
        title: qsTr("Compartilhar com meus outros computadores")
        help: qsTr("Mostra a lista de sessões (projeto, estado, agente e hora) só aos computadores que você parear, na mesma rede local. Só leitura: nada é aprovado nem enviado de lá. Desligado por padrão.")
        SettingsSwitch {
            objectName: "pairedSharing"
            text: qsTr("Compartilhar com meus outros computadores")
            enabled: section.paired !== null
            checked: section.sharing
            onToggled: section.paired.setEnabled(checked)
        }
    }

    Repeater {
        model: section.sharing ? section.peers : []
        // The rows act on the service, which lives outside them.
        // qmllint disable unqualified
        delegate: Item {
            id: peerRow
            required property var modelData
            width: parent ? parent.width : 0
            implicitHeight: Math.max(peerLabel.implicitHeight, unpairButton.implicitHeight) + 16
            objectName: "peer-" + peerRow.modelData.id
            Column {
                id: peerLabel
                anchors.left: parent.left
                anchors.right: unpairButton.left
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    width: parent.width
                    text: peerRow.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font.body
                    color: Theme.window.text
                }
                Text {
                    objectName: "peerState"
                    text: peerRow.modelData.connected ? qsTr("Conectado") : qsTr("Não encontrado na rede")
                    textFormat: Text.PlainText
                    font: Theme.font.caption
                    color: peerRow.modelData.connected ? Theme.palette.success : Theme.window.text2
                }
            }
            SettingsButton {
                id: unpairButton
                objectName: "unpair"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Desparear")
                onClicked: section.paired.unpair(peerRow.modelData.id)
            }
        }
    }

    SettingsRow {
        visible: section.sharing
        width: parent.width
        SettingsButton {
            objectName: "pairAnother"
            text: qsTr("Parear outro computador…")
            onClicked: sheet.open()
        }
    }

    Text {
        visible: section.sharing && section.peers.length > 0
        width: parent.width
        topPadding: 6
        bottomPadding: 6
        text: qsTr("Desparear apaga a chave deste computador. Faça o mesmo no outro computador.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font.caption
        color: Theme.window.text2
    }

    Text {
        objectName: "pairedMessage"
        visible: section.message.length > 0
        width: parent.width
        topPadding: 6
        bottomPadding: 6
        text: section.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font.caption
        color: Theme.palette.danger
    }

    PairingSheet {
        id: sheet
        objectName: "pairingSheet"
        paired: section.paired
    }
}
