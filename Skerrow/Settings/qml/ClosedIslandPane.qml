import QtQuick
import Skerrow.Design
import Skerrow.Island
import Skerrow.Settings

// The "Ilha fechada" page: the bar without a notch and its mini notch, the volume, the usage glance with a
// sample in the chosen look, the ring and the tray icon. The island reads the same keys and follows at once.
SettingsForm {
    id: page

    property ClosedIslandPaneModel pane: null
    property SettingsPreferences preferences: null

    SettingsGroup {
        width: parent.width
        header: qsTr("Ilha fechada")

        PreferencePickerRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.noNotchBarStyle
            title: qsTr("No topo da tela")
            help: qsTr("A barrinha da ilha fechada no topo da tela.")
            choices: page.pane ? page.pane.choicesOf(PreferenceKeys.noNotchBarStyle) : []
            titles: page.pane ? page.pane.titlesOf(PreferenceKeys.noNotchBarStyle) : []
            missing: "handle"
        }
        PreferencePickerRow {
            width: parent.width
            visible: page.pane !== null && page.pane.showsMiniSize
            preferences: page.preferences
            key: PreferenceKeys.miniNotchSize
            title: qsTr("Tamanho da ilha pequena")
            help: qsTr("Maior fica mais fácil de achar.")
            choices: page.pane ? page.pane.choicesOf(PreferenceKeys.miniNotchSize) : []
            titles: page.pane ? page.pane.titlesOf(PreferenceKeys.miniNotchSize) : []
            missing: "medium"
        }
        PreferencePickerRow {
            width: parent.width
            visible: page.pane !== null && page.pane.showsMiniBorder
            preferences: page.preferences
            key: PreferenceKeys.miniNotchBorder
            title: qsTr("Borda da ilha pequena")
            help: qsTr("Um contorno claro ajuda a achar a ilha em papel de parede escuro.")
            choices: page.pane ? page.pane.choicesOf(PreferenceKeys.miniNotchBorder) : []
            titles: page.pane ? page.pane.titlesOf(PreferenceKeys.miniNotchBorder) : []
            missing: "sides"
        }
        SettingsRow {
            id: visualizer
            width: parent.width
            title: qsTr("Visualizador de áudio")
            help: qsTr("Barras do som real do Spotify, do VLC ou de outro player ao lado da capa. Nada é gravado.")
            SettingsSwitch {
                objectName: "switch-audioVisualizer"
                text: visualizer.title
                checked: page.pane !== null && page.pane.visualizerOn
                onToggled: page.pane.setVisualizerOn(checked)
            }
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.volumeHUDEnabled
            title: qsTr("Mostrar o volume na ilha")
            help: qsTr("Ícone e barra por um instante ao mudar o volume ou silenciar, com a ilha fechada. O brilho não aparece.")
        }
        PreferenceSwitchRow {
            id: glance
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.usageGlance
            title: qsTr("Uso à vista")
            help: qsTr("O uso da sessão de 5 h e da semana do Claude (ou do Codex) na ilha fechada, sem passar o mouse.")
        }
        // A missing option shows its first case, as the island reads it; the alert shows 80 %.
        Column {
            objectName: "glanceGroup"
            width: parent.width
            visible: glance.on

            PreferenceSegmentedRow {
                width: parent.width
                preferences: page.preferences
                key: PreferenceKeys.usageGlanceStyle
                title: qsTr("Estilo")
                help: qsTr("Anéis, um anel com a %, barras ou só os números.")
                choices: page.pane ? page.pane.choicesOf(PreferenceKeys.usageGlanceStyle) : []
                titles: page.pane ? page.pane.titlesOf(PreferenceKeys.usageGlanceStyle) : []
                missing: "aneis"
            }
            PreferenceSegmentedRow {
                width: parent.width
                preferences: page.preferences
                key: PreferenceKeys.usageGlanceDisplay
                title: qsTr("Mostrar")
                help: qsTr("O que já foi usado ou o que ainda resta. A cor segue o usado.")
                choices: page.pane ? page.pane.choicesOf(PreferenceKeys.usageGlanceDisplay) : []
                titles: page.pane ? page.pane.titlesOf(PreferenceKeys.usageGlanceDisplay) : []
                missing: "usado"
            }
            PreferenceSegmentedRow {
                width: parent.width
                preferences: page.preferences
                key: PreferenceKeys.usageGlanceWindows
                title: qsTr("Janelas")
                help: qsTr("Sessão de 5 h, semana, as duas, ou só a mais cheia.")
                choices: page.pane ? page.pane.choicesOf(PreferenceKeys.usageGlanceWindows) : []
                titles: page.pane ? page.pane.titlesOf(PreferenceKeys.usageGlanceWindows) : []
                missing: "ambas"
            }
            PreferenceSegmentedRow {
                width: parent.width
                preferences: page.preferences
                key: PreferenceKeys.usageGlanceSource
                title: qsTr("Fonte")
                help: qsTr("Automático mostra a que está mais perto do limite.")
                choices: page.pane ? page.pane.choicesOf(PreferenceKeys.usageGlanceSource) : []
                titles: page.pane ? page.pane.titlesOf(PreferenceKeys.usageGlanceSource) : []
                missing: "auto"
            }
            PreferenceSegmentedRow {
                width: parent.width
                preferences: page.preferences
                key: PreferenceKeys.usageGlanceColor
                title: qsTr("Cor")
                help: qsTr("Faixa: verde, amarelo a partir de 50 %, vermelho a partir de 80 %. Ritmo: compara o uso com o tempo já passado da janela.")
                choices: page.pane ? page.pane.choicesOf(PreferenceKeys.usageGlanceColor) : []
                titles: page.pane ? page.pane.titlesOf(PreferenceKeys.usageGlanceColor) : []
                missing: "faixa"
            }
            PreferenceSegmentedRow {
                width: parent.width
                preferences: page.preferences
                key: PreferenceKeys.usageGlanceRenewal
                title: qsTr("Renovação")
                help: qsTr("Quando a janela volta a zero. Aparece só no balão de ajuda e na leitura por voz.")
                choices: page.pane ? page.pane.choicesOf(PreferenceKeys.usageGlanceRenewal) : []
                titles: page.pane ? page.pane.titlesOf(PreferenceKeys.usageGlanceRenewal) : []
                missing: "oculta"
            }
            Item {
                objectName: "glanceSample"
                width: parent.width
                height: sample.height + 16

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Prévia (valores de exemplo)")
                    textFormat: Text.PlainText
                    font: Theme.font.caption
                    color: Theme.window.text2
                }
                Rectangle {
                    id: sample
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: view.implicitWidth + 24
                    height: view.implicitHeight + 12
                    radius: height / 2
                    color: Theme.palette.islandBg
                    // Nothing is drawn until the page has its model.
                    property usageGlanceFace noGlance
                    UsageGlanceView {
                        id: view
                        anchors.centerIn: parent
                        glance: page.pane ? page.pane.glanceSample : sample.noGlance
                    }
                }
            }
            PreferenceSegmentedRow {
                width: parent.width
                preferences: page.preferences
                key: PreferenceKeys.usageGlanceAlert
                title: qsTr("Avisar")
                help: qsTr("Aviso rápido na ilha quando o uso passa deste limite.")
                choices: page.pane ? page.pane.choicesOf(PreferenceKeys.usageGlanceAlert) : []
                titles: page.pane ? page.pane.titlesOf(PreferenceKeys.usageGlanceAlert) : []
                missing: "80"
            }
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.notchRing
            title: qsTr("Contorno na ilha")
            help: qsTr("Fio fino na cor do app em volta da ilha fechada, mostrando que o Brimlet está aberto.")
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.showMenuBarIcon
            title: qsTr("Ícone na bandeja do painel")
            help: qsTr("Sem ele, abrir o Brimlet de novo mostra estas Preferências.")
        }
    }
}
