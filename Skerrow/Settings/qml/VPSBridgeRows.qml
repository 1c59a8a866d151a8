import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The bridge to a remote Linux machine: its switch, the server and its home folder, and the three texts the
// user copies to set up the tunnel, the remote hook and its settings.
Column {
    id: rows

    property AgentsPaneModel pane: null
    property SettingsPreferences preferences: null

    PreferenceValue {
        id: bridge
        store: rows.preferences
        key: PreferenceKeys.vpsBridgeEnabled
    }
    // The bridge's socket belongs to the sessions, which run only with the Agentes module.
    PreferenceValue {
        id: agents
        store: rows.preferences
        key: PreferenceKeys.agentsEnabled
    }
    PreferenceValue {
        id: host
        store: rows.preferences
        key: PreferenceKeys.vpsBridgeHost
    }
    PreferenceValue {
        id: home
        store: rows.preferences
        key: PreferenceKeys.vpsBridgeHome
    }

    SettingsRow {
        width: parent.width
        title: qsTr("Ponte para VPS")
        help: qsTr("Mostra, só para ver, sessões do Claude Code num servidor Linux, por um túnel SSH que você abre. Nenhuma porta é aberta; pedidos de permissão continuam no terminal do VPS.")
        SettingsSwitch {
            objectName: "switch-vpsBridgeEnabled"
            text: qsTr("Ponte para VPS")
            checked: bridge.value
            onToggled: bridge.set(checked)
        }
    }

    Column {
        id: details
        objectName: "bridgeDetails"
        visible: bridge.value
        width: parent.width
        leftPadding: 12

        readonly property real rowWidth: width - leftPadding
        readonly property string tunnel: rows.pane ? rows.pane.tunnelCommand(host.value, home.value) : ""

        SettingsNote {
            objectName: "bridgeNeedsAgents"
            visible: agents.value !== true
            width: details.rowWidth
            color: Theme.palette.warning
            text: qsTr("A ponte só abre com o módulo Agentes ligado, e ele está desligado: ligue-o em Módulos.")
        }

        SettingsField {
            objectName: "field-vpsHost"
            width: details.rowWidth
            label: qsTr("Servidor (host ou usuário@host)")
            text: host.value
            onEdited: text => host.set(text)
        }
        SettingsField {
            objectName: "field-vpsHome"
            width: details.rowWidth
            label: qsTr("Pasta home no servidor (echo $HOME lá)")
            text: home.value
            onEdited: text => home.set(text)
        }
        SettingsRow {
            width: details.rowWidth
            title: qsTr("1. Túnel (rode num terminal deste computador)")
            help: details.tunnel.length > 0 ? qsTr("ssh -R só com socket Unix: nada fica exposto na rede.")
                                            : qsTr("Preencha servidor e pasta home (sem espaço nem aspas).")
            SettingsButton {
                objectName: "copyTunnel"
                enabled: details.tunnel.length > 0
                text: qsTr("Copiar")
                onClicked: rows.pane.copyText(details.tunnel)
            }
        }
        SettingsRow {
            width: details.rowWidth
            title: qsTr("2. Script no VPS")
            help: qsTr("Salve em ~/.brimlet/brimlet-hook e rode chmod +x nele. Só envia; nunca decide nada.")
            SettingsButton {
                objectName: "copyScript"
                enabled: rows.pane !== null && rows.pane.bridgeScript.length > 0
                text: qsTr("Copiar")
                onClicked: rows.pane.copyText(rows.pane.bridgeScript)
            }
        }
        SettingsRow {
            width: details.rowWidth
            title: qsTr("3. Hooks no VPS")
            help: qsTr("Junte ao ~/.claude/settings.json do VPS.")
            SettingsButton {
                objectName: "copyHooks"
                enabled: rows.pane !== null && rows.pane.bridgeHooks.length > 0
                text: qsTr("Copiar")
                onClicked: rows.pane.copyText(rows.pane.bridgeHooks)
            }
        }
    }
}
