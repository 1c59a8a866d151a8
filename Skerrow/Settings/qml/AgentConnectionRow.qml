import QtQuick
import Skerrow.Design

// A connection row of the Agents page: the agent's state in its help, and the controls the state offers.
SettingsRow {
    id: row

    // {agent, name, help, controls, installEnabled}
    property var connection: ({})
    readonly property var offered: connection.controls || []

    signal connectClicked()
    signal updateClicked()
    signal disconnectClicked()

    objectName: "connection-" + (connection.agent || "")
    title: connection.name || ""
    help: connection.help || ""

    Text {
        visible: row.offered.indexOf("error") >= 0
        text: qsTr("Erro")
        textFormat: Text.PlainText
        font: Theme.font.body
        color: Theme.palette.danger
    }
    ConnectButton {
        objectName: "connect"
        visible: row.offered.indexOf("connect") >= 0
        enabled: row.connection.installEnabled === true
        text: qsTr("Conectar")
        onClicked: row.connectClicked()
    }
    SettingsButton {
        objectName: "reconnect"
        visible: row.offered.indexOf("reconnect") >= 0
        enabled: row.connection.installEnabled === true
        text: qsTr("Reconectar")
        onClicked: row.connectClicked()
    }
    // The hooks run another program: the preview sheet shows what pointing them at this one writes.
    SettingsButton {
        objectName: "repoint"
        visible: row.offered.indexOf("repoint") >= 0
        enabled: row.connection.installEnabled === true
        text: qsTr("Apontar para este")
        onClicked: row.connectClicked()
    }
    SettingsButton {
        objectName: "update"
        visible: row.offered.indexOf("update") >= 0
        text: qsTr("Atualizar")
        onClicked: row.updateClicked()
    }
    SettingsButton {
        objectName: "disconnect"
        visible: row.offered.indexOf("disconnect") >= 0
        text: qsTr("Desconectar")
        onClicked: row.disconnectClicked()
    }
    Text {
        visible: row.offered.indexOf("taken") >= 0
        text: qsTr("Você já usa outro")
        textFormat: Text.PlainText
        font: Theme.font.body
        color: Theme.window.text2
    }
    Text {
        visible: row.offered.indexOf("manual") >= 0
        text: qsTr("Conecte à mão")
        textFormat: Text.PlainText
        font: Theme.font.body
        color: Theme.window.text2
    }
}
