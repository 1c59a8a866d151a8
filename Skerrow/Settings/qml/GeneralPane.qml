import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The "Geral" page: the island hidden by hand, how the island opens and closes, the assistant's model server,
// the session, the screen that hosts the island, the downloads folder and the global hotkeys. Every control writes
// its preference at once.
SettingsForm {
    id: page

    property GeneralPaneModel pane: null
    property SettingsPreferences preferences: null

    // Only while the user has hidden the island by hand; it goes by itself once the island is back.
    SettingsGroup {
        objectName: "hiddenIsland"
        width: parent.width
        visible: page.pane !== null && page.pane.islandHidden

        SettingsRow {
            width: parent.width
            title: qsTr("A ilha está escondida")
            help: page.pane ? page.pane.hiddenHelp : ""
            SettingsButton {
                objectName: "showIsland"
                text: qsTr("Mostrar a ilha")
                onClicked: { if (page.pane) page.pane.showIsland() }
            }
        }
    }

    SettingsGroup {
        width: parent.width
        header: qsTr("Comportamento")

        SettingsRow {
            width: parent.width
            title: qsTr("Modo toque")
            help: qsTr("Automático liga só em telas com toque.")
            SettingsPicker {
                objectName: "touchMode"
                model: page.pane ? page.pane.touchTitles : []
                currentIndex: page.pane ? page.pane.touchIndex : -1
                onActivated: index => { if (page.pane) page.pane.chooseTouch(index) }
            }
        }
        PreferenceSwitchRow {
            id: hover
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.openOnHover
            title: qsTr("Abrir ao passar o mouse")
            help: qsTr("A ilha abre quando o cursor chega a ela, no topo da tela. Desligado, abre com um clique.")
        }
        PreferencePickerRow {
            width: parent.width
            visible: hover.on
            preferences: page.preferences
            key: PreferenceKeys.openDelay
            title: qsTr("Abrir depois de")
            help: qsTr("Tempo parado sobre a ilha antes de abrir. Passar rápido não abre.")
            choices: page.pane ? page.pane.openDelayChoices : []
            titles: page.pane ? page.pane.openDelayTitles : []
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.openOnDrag
            title: qsTr("Abrir ao arrastar arquivo")
            help: qsTr("Abre a Bandeja sozinha durante um arrasto.")
        }
        SettingsRow {
            objectName: "row-mirrorToNotes"
            width: parent.width
            title: qsTr("Espelhar no Gnote")
            help: page.pane !== null && page.pane.notesAppMissing
                  ? qsTr("O Gnote não está instalado. Instale o pacote gnote para copiar a Nota rápida para uma nota dele.")
                  : qsTr("Copia a Nota rápida para uma nota no Gnote, só neste computador. É um espelho: edições feitas no Gnote se perdem.")
            PreferenceValue {
                id: mirror
                store: page.preferences
                key: PreferenceKeys.mirrorToNotes
            }
            SettingsSwitch {
                objectName: "switch-mirrorToNotes"
                text: qsTr("Espelhar no Gnote")
                // Without Gnote it can still be turned off, never on.
                enabled: page.pane !== null && page.pane.mirrorAvailable && (!page.pane.notesAppMissing || checked)
                checked: mirror.value
                onToggled: mirror.set(checked)
            }
        }
        PreferenceValue {
            id: mirrorError
            store: page.preferences
            key: PreferenceKeys.mirrorToNotesError
        }
        SettingsNote {
            objectName: "mirrorError"
            width: parent.width
            visible: mirror.value && text.length > 0
            text: mirrorError.value
            color: Theme.palette.danger
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.askIsland
            title: qsTr("Pergunte à ilha")
            help: qsTr("Botão de perguntas na ilha aberta para fazer uma pergunta ao servidor de modelos de \"Modelo local\", abaixo, sem pesquisa na web. Também faz contas e conversões de unidades. Sem um servidor que responda, só calcula.")
        }
        PreferencePickerRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.closeDelay
            title: qsTr("Atraso para fechar")
            help: qsTr("Tempo antes de recolher a ilha.")
            choices: page.pane ? page.pane.closeDelayChoices : []
            titles: page.pane ? page.pane.closeDelayTitles : []
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.scrollGestures
            title: qsTr("Gestos de rolagem")
            help: qsTr("Dois dedos no touchpad: rolar para baixo sobre a ilha abre, para cima fecha, e deslizar para os lados troca de aba ou, sobre a música, de faixa.")
        }
    }

    LocalModelSection {
        width: parent.width
        visible: page.pane !== null && page.pane.localModel !== null
        section: page.pane ? page.pane.localModel : null
    }

    LocalModelSection {
        width: parent.width
        visible: page.pane !== null && page.pane.speechServer !== null
        section: page.pane ? page.pane.speechServer : null
        name: "speechServer"
        header: qsTr("Ditado")
        headerHelp: qsTr("O microfone do campo de mensagem das Sessões escreve o que você diz com um servidor de voz que você roda, compatível com a API de transcrição da OpenAI e que liste seus modelos, como o LocalAI ou um servidor faster-whisper. O áudio não fica guardado.")
        addressLabel: qsTr("Endereço do servidor de voz (http://127.0.0.1:8000, outra porta deste computador ou unix:/caminho/do/socket)")
        remoteTitle: qsTr("Enviar o áudio para fora deste computador")
        remoteHelp: qsTr("O endereço acima é de outra máquina. Com isto ligado, o que você dita sai deste computador e vai pela rede até ela.")
        modelHelp: qsTr("Um dos modelos de transcrição que o servidor tem. Automático usa o primeiro.")
    }

    SettingsGroup {
        width: parent.width
        header: qsTr("Sessão")

        SettingsRow {
            width: parent.width
            title: qsTr("Iniciar com a sessão")
            help: page.pane ? page.pane.loginHelp : ""
            SettingsSwitch {
                id: login
                objectName: "loginItem"
                text: qsTr("Iniciar com a sessão")
                enabled: page.pane !== null && page.pane.loginAvailable
                checked: page.pane !== null && page.pane.loginOn
                onToggled: {
                    const on = checked
                    // The switch shows the entry as it is, which a refused change leaves as it was.
                    checked = Qt.binding(() => page.pane !== null && page.pane.loginOn)
                    if (page.pane) page.pane.setLogin(on)
                }
            }
        }
        SettingsRow {
            width: parent.width
            title: qsTr("Mostrar boas-vindas de novo")
            help: qsTr("Volta ao cartão \"Ative o que você quer\" na ilha.")
            SettingsButton {
                objectName: "showFirstOpen"
                text: qsTr("Mostrar")
                onClicked: { if (page.pane) page.pane.showFirstOpen() }
            }
        }
        SettingsRow {
            width: parent.width
            visible: page.pane !== null && page.pane.canUndo
            title: qsTr("Configuração")
            SettingsButton {
                objectName: "undoConfig"
                text: qsTr("Desfazer última mudança")
                onClicked: { if (page.pane) page.pane.undo() }
            }
        }
        Item {
            width: parent.width
            height: quit.implicitHeight + 24
            SettingsButton {
                id: quit
                objectName: "quit"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Sair do Brimlet")
                onClicked: { if (page.pane) page.pane.quit() }
            }
        }
    }

    SettingsGroup {
        width: parent.width
        header: qsTr("Telas")

        SettingsRow {
            width: parent.width
            title: qsTr("Mostrar a ilha em")
            help: qsTr("Onde a ilha aparece. Todas deixa uma alça no topo de cada tela; passar o mouse nela traz a ilha para ali.")
            SettingsPicker {
                objectName: "screenMode"
                model: page.pane ? page.pane.screenModeTitles : []
                currentIndex: page.pane ? page.pane.screenModeIndex : -1
                onActivated: index => { if (page.pane) page.pane.chooseScreenMode(index) }
            }
        }
        PreferencePickerRow {
            width: parent.width
            visible: page.pane !== null && page.pane.screenModeIndex === 2
            preferences: page.preferences
            key: PreferenceKeys.screenName
            title: qsTr("Monitor")
            help: qsTr("Onde a ilha aparece. Automático prefere a tela principal.")
            choices: page.pane ? page.pane.screenChoices : []
            titles: page.pane ? page.pane.screenTitles : []
        }
    }

    SettingsGroup {
        width: parent.width
        header: qsTr("Downloads")

        SettingsRow {
            width: parent.width
            title: qsTr("Pasta observada")
            Text {
                objectName: "downloadsShown"
                text: page.pane ? page.pane.downloadsShown : ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Theme.font.body
                color: Theme.window.text2
            }
            SettingsButton {
                objectName: "chooseDownloads"
                text: qsTr("Escolher…")
                onClicked: { if (page.pane) page.pane.chooseDownloads() }
            }
            SettingsButton {
                objectName: "defaultDownloads"
                visible: page.pane !== null && page.pane.downloadsChosen
                text: qsTr("Padrão")
                onClicked: { if (page.pane) page.pane.defaultDownloads() }
            }
        }
    }

    HotkeysSection {
        width: parent.width
        section: page.pane ? page.pane.hotkeys : null
    }
}
