import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The "Aparência" page: the season look and its touches, the open island's size and its background. The
// preview above the page and the island follow each choice at once. The glass styles do not exist here, so the
// background is black or a picture and there is no glass to tint.
SettingsForm {
    id: page

    property AppearancePaneModel pane: null
    property SettingsPreferences preferences: null

    SettingsGroup {
        width: parent.width
        header: qsTr("Visual da temporada")

        SettingsRow {
            width: parent.width
            title: qsTr("Visual")
            help: qsTr("Automático segue a data: Vice até 30 de novembro, Natal de 1º de dezembro a 6 de janeiro.")
            SettingsSegmented {
                objectName: "season"
                model: page.pane ? page.pane.seasonTitles : []
                currentIndex: page.pane ? page.pane.seasonIndex : -1
                onActivated: index => { if (page.pane) page.pane.chooseSeason(index) }
            }
        }
        Text {
            objectName: "seasonStatus"
            width: parent.width
            bottomPadding: 8
            text: page.pane ? page.pane.seasonStatus : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font.secondary
            color: Theme.window.text2
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.viceTheme
            title: qsTr("Tema da temporada")
            help: qsTr("Cores, céu e destaques da temporada em vigor, com degradê na aba ativa e nas barras.")
        }
        PreferenceSwitchRow {
            width: parent.width
            visible: page.pane !== null && page.pane.showsSnow
            preferences: page.preferences
            key: PreferenceKeys.closedSnow
            title: qsTr("Neve na ilha fechada")
            help: qsTr("Poucos flocos caem na ilha fechada quando há atividade.")
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.viceBanner
            title: qsTr("Banner de tarefa concluída")
            help: qsTr("Quando uma sessão do Claude Code termina, um banner neon desce da ilha por 4,5 s.")
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.viceStars
            title: qsTr("Estrelas no Uso")
            help: qsTr("Cinco estrelas ao lado da porcentagem de cada limite.")
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.vicePhoneCard
            title: qsTr("Cartão de notificação estilo celular")
            help: qsTr("Avatar redondo e o texto num balão, no cartão das notificações espelhadas.")
        }
    }
    SettingsGroup {
        width: parent.width
        header: qsTr("Tamanho")

        SettingsRow {
            width: parent.width
            title: qsTr("Tamanho da ilha")
            help: qsTr("Mais vagas na grade do Início quanto maior.")
            SettingsPicker {
                objectName: "islandSize"
                model: page.pane ? page.pane.sizeTitles : []
                currentIndex: page.pane ? page.pane.sizeIndex : -1
                onActivated: index => { if (page.pane) page.pane.chooseSize(index) }
            }
        }
    }
    SettingsGroup {
        width: parent.width
        header: qsTr("Fundo")

        SettingsRow {
            width: parent.width
            title: qsTr("Fundo da ilha aberta")
            help: qsTr("A ilha fechada continua preta, no topo da tela.")
            SettingsPicker {
                objectName: "islandBackground"
                model: page.pane ? page.pane.backgroundTitles : []
                currentIndex: page.pane ? page.pane.backgroundIndex : -1
                onActivated: index => { if (page.pane) page.pane.chooseBackground(index) }
            }
        }
        SettingsRow {
            objectName: "imageRow"
            width: parent.width
            visible: page.pane !== null && page.pane.showsImage
            title: page.pane ? page.pane.imageCaption : ""
            SettingsButton {
                objectName: "chooseImage"
                text: qsTr("Escolher imagem…")
                onClicked: if (page.pane) page.pane.chooseImage()
            }
        }
    }
}
