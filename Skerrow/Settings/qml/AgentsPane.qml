import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The "Agentes" page: the coding agents' connections, each written only after its exact text was shown, with
// the way back; the Codex readers, the remote bridge, the phone notice, the alerts and the plan usage.
SettingsForm {
    id: page

    property AgentsPaneModel pane: null
    property SettingsPreferences preferences: null

    function openPreview(agent) {
        const shown = page.pane.previewSheet(agent)
        sheet.agent = agent
        sheet.title = shown.title
        sheet.note = shown.note
        sheet.preview = shown.text
        sheet.connectTitle = shown.button
        sheet.connectAlwaysEnabled = agent === "claudeCode"
        sheet.open()
    }
    function disconnect(agent) {
        if (page.pane.disconnectAgent(agent)) claudeDisconnect.open()
    }

    ConnectPreviewSheet {
        id: sheet
        objectName: "previewSheet"
        property string agent
        onConnectRequested: page.pane.connectAgent(agent)
    }
    SettingsDialog {
        id: claudeDisconnect
        objectName: "claudeDisconnect"
        title: qsTr("Desconectar o Claude Code")
        message: qsTr("Restaurar volta o settings.json ao estado de antes de conectar e perde o que mudou nele depois. Uma cópia do atual fica ao lado.")
        choices: [qsTr("Tirar só os hooks do Brimlet"), qsTr("Restaurar o backup mais recente"), qsTr("Cancelar")]
        onChosen: index => {
            if (index === 0) page.pane.removeClaudeHooks()
            else if (index === 1) page.pane.restoreClaudeBackup()
        }
    }

    SettingsGroup {
        width: parent.width
        header: qsTr("Conexões")
        headerHelp: qsTr("Conecte as IAs que você usa. Nada é instalado sem o seu aceite, e dá para desfazer.")

        AgentConnectionRow {
            width: parent.width
            connection: page.pane ? page.pane.connections[0] : ({})
            onConnectClicked: page.openPreview("claudeCode")
            onUpdateClicked: page.pane.update()
            onDisconnectClicked: page.disconnect("claudeCode")
        }
        AgentConnectionRow {
            width: parent.width
            connection: page.pane ? page.pane.connections[1] : ({})
            onConnectClicked: page.openPreview("codex")
            onDisconnectClicked: page.disconnect("codex")
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.codexUsageEnabled
            title: qsTr("Codex: uso na aba Uso")
            help: qsTr("Lê só a % de uso dos registros em ~/.codex/sessions, neste computador.")
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.codexSessionsEnabled
            title: qsTr("Codex: sessões na aba Agentes")
            help: qsTr("Lista as sessões do Codex das últimas 24 h, só para ver, lendo ~/.codex/sessions neste computador. Nada é gravado lá.")
        }
        VPSBridgeRows {
            width: parent.width
            pane: page.pane
            preferences: page.preferences
        }
        PhonePushSection {
            width: parent.width
            model: page.pane ? page.pane.phonePush : null
            preferences: page.preferences
        }
        AgentConnectionRow {
            width: parent.width
            connection: page.pane ? page.pane.connections[2] : ({})
            onConnectClicked: page.openPreview("gemini")
            onDisconnectClicked: page.disconnect("gemini")
        }
        AgentConnectionRow {
            width: parent.width
            connection: page.pane ? page.pane.connections[3] : ({})
            onConnectClicked: page.openPreview("copilot")
            onDisconnectClicked: page.disconnect("copilot")
        }
        AgentConnectionRow {
            width: parent.width
            connection: page.pane ? page.pane.connections[4] : ({})
            onConnectClicked: page.openPreview("cursor")
            onDisconnectClicked: page.disconnect("cursor")
        }
        AgentConnectionRow {
            width: parent.width
            connection: page.pane ? page.pane.connections[5] : ({})
            onConnectClicked: page.openPreview("openCode")
            onDisconnectClicked: page.disconnect("openCode")
        }
    }

    PairedSection {
        width: parent.width
        paired: page.pane ? page.pane.paired : null
    }

    AgentAlertsSection {
        width: parent.width
        pane: page.pane
        preferences: page.preferences
    }

    PlanUsageSection {
        width: parent.width
        pane: page.pane
        preferences: page.preferences
    }

    SettingsGroup {
        objectName: "lastError"
        visible: page.pane !== null && page.pane.lastError.length > 0
        width: parent.width
        Text {
            width: parent.width
            topPadding: 10
            bottomPadding: 10
            wrapMode: Text.Wrap
            text: page.pane ? page.pane.lastError : ""
            textFormat: Text.PlainText
            font: Theme.font.body
            color: Theme.palette.danger
        }
    }
}
