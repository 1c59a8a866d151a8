import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The plan usage readings that leave the computer, their refresh, and Claude Code's status line.
SettingsGroup {
    id: section

    property AgentsPaneModel pane: null
    property SettingsPreferences preferences: null

    header: qsTr("Uso do plano")

    PreferenceValue {
        id: plan
        store: section.preferences
        key: PreferenceKeys.planUsageEnabled
    }
    PreferenceValue {
        id: codexRemote
        store: section.preferences
        key: PreferenceKeys.codexRemoteUsageEnabled
    }

    SettingsRow {
        width: parent.width
        title: qsTr("% do plano pela conta do Claude")
        help: section.pane ? section.pane.planUsageHelp : ""
        SettingsSwitch {
            objectName: "switch-planUsageEnabled"
            text: qsTr("% do plano pela conta do Claude")
            checked: plan.value
            onToggled: section.pane.setPlanUsage(checked)
        }
    }
    SettingsRow {
        width: parent.width
        title: qsTr("% do Codex pela conta do ChatGPT")
        help: section.pane ? section.pane.codexRemoteHelp : ""
        SettingsSwitch {
            id: remote
            objectName: "switch-codexRemoteUsageEnabled"
            text: qsTr("% do Codex pela conta do ChatGPT")
            checked: codexRemote.value
            onToggled: {
                if (!checked) {
                    codexRemote.set(false)
                    return
                }
                // Nothing is stored before the user agrees; the switch stays off meanwhile.
                checked = Qt.binding(function() { return codexRemote.value })
                confirmRemote.open()
            }
        }
    }
    SettingsDialog {
        id: confirmRemote
        objectName: "confirmCodexRemote"
        title: qsTr("Ver a % do Codex pelo servidor?")
        message: section.pane ? section.pane.codexRemoteConfirmation : ""
        choices: [qsTr("Ligar"), qsTr("Cancelar")]
        onChosen: index => { if (index === 0) codexRemote.set(true) }
    }
    PreferencePickerRow {
        width: parent.width
        enabled: plan.value || codexRemote.value
        opacity: enabled ? 1 : 0.5
        preferences: section.preferences
        key: PreferenceKeys.usageRefreshInterval
        choices: section.pane ? section.pane.refreshChoices : []
        titles: section.pane ? section.pane.refreshTitles : []
        title: qsTr("Atualizar a %")
    }
    SettingsRow {
        width: parent.width
        title: qsTr("Status line no terminal")
        help: qsTr("Mostra \"5h 42% · 7d 18%\" no Claude Code de terminal. Só Pro e Max.")
        SettingsButton {
            objectName: "statusLineOn"
            visible: section.pane !== null && section.pane.statusLine === "none"
            enabled: section.pane !== null && section.pane.canInstallStatusLine
            text: qsTr("Ligar")
            onClicked: section.pane.installStatusLine()
        }
        SettingsButton {
            objectName: "statusLineOff"
            visible: section.pane !== null && section.pane.statusLine === "ours"
            text: qsTr("Desligar")
            onClicked: section.pane.uninstallStatusLine()
        }
        Text {
            visible: section.pane !== null && section.pane.statusLine === "someoneElses"
            text: qsTr("Você já usa outra")
            textFormat: Text.PlainText
            font: Theme.font.body
            color: Theme.window.text2
        }
    }
}
