import QtQuick
import QtQuick.Window
import Skerrow.Design
import Skerrow.Design.Gallery

Window {
    id: window

    required property GalleryControls controls
    property bool reveal: true
    property bool touch: false

    width: 1880
    height: 1040
    visible: true
    color: Theme.palette.islandBg
    title: "Brimlet: design system"

    component Heading: Text {
        font: Theme.font.headline
        color: Theme.palette.text2
    }

    // A switch of the gallery: a pill that shows its state and explains itself in a help bubble.
    component Toggle: IslandButton {
        id: toggle
        property bool on: false
        property string help
        contentItem: CardPillLabel { title: toggle.text; prominent: toggle.on }
        IslandHelp { text: toggle.help }
    }

    component Swatch: Column {
        id: swatch
        required property string label
        required property color swatchColor
        width: 104
        spacing: 3
        Rectangle {
            width: 104
            height: 26
            radius: 6
            color: swatch.swatchColor
            border.width: 0.5
            border.color: Theme.palette.border
        }
        Text {
            width: 104
            text: swatch.label
            font: Theme.font.micro
            color: Theme.palette.text3
            elide: Text.ElideRight
        }
    }

    component SeasonToggle: Toggle {
        required property GalleryControls controls
        required property string choice
        text: "season.choice = " + choice
        help: "Grava \"" + choice + "\" nas preferências"
        on: controls.seasonChoice === choice
        onClicked: controls.setSeasonChoice(choice)
    }

    component StyleSwatch: Column {
        id: styleSwatch
        required property string label
        required property themeStyle fillStyle
        width: 150
        spacing: 3
        StyledRect {
            width: 150
            height: 26
            radius: 13
            fill: styleSwatch.fillStyle
        }
        Text {
            text: styleSwatch.label
            font: Theme.font.micro
            color: Theme.palette.text3
        }
    }

    Item {
        id: page
        anchors.fill: parent
        anchors.margins: 20
        IslandEnvironment.space: true
        IslandEnvironment.touchMode: window.touch

        Row {
            id: switches
            spacing: 8
            SeasonToggle { controls: window.controls; choice: "automatic" }
            SeasonToggle { objectName: "viceToggle"; controls: window.controls; choice: "vice" }
            SeasonToggle { controls: window.controls; choice: "christmas" }
            SeasonToggle { controls: window.controls; choice: "off" }
            Toggle {
                text: "vice.theme"
                help: "Liga ou desliga todo visual de temporada"
                on: window.controls.viceTheme
                onClicked: window.controls.setViceTheme(!on)
            }
            Toggle {
                text: "Mais contraste"
                help: "Textos secundários opacos e borda mais forte"
                on: Theme.increasedContrast
                onClicked: window.controls.setIncreaseContrast(!on)
            }
            Toggle {
                text: "Menos movimento"
                help: "Animações curtas, sem escala nem deslocamento"
                on: Theme.reduceMotion
                onClicked: window.controls.setReduceMotion(!on)
            }
            Toggle {
                text: "Menos transparência"
                help: "Cartões opacos"
                on: Theme.reduceTransparency
                onClicked: window.controls.setReduceTransparency(!on)
            }
            Toggle {
                text: "Toque"
                help: "Alvos de 44 × 44 pontos"
                on: window.touch
                onClicked: window.touch = !window.touch
            }
            Toggle {
                objectName: "revealToggle"
                text: "Revelar"
                help: "Esconde e mostra os cartões"
                on: window.reveal
                onClicked: window.reveal = !window.reveal
            }
        }

        Column {
            id: leftColumn
            anchors.top: switches.bottom
            anchors.topMargin: 18
            width: 900
            spacing: 12

            Heading { text: "Paleta  ·  visual: " + (Theme.season.length ? Theme.season : "nenhum") }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: window.controls.colorNames
                    Swatch {
                        required property string modelData
                        label: modelData
                        swatchColor: Theme.palette[modelData]
                    }
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                Swatch { objectName: "accentSwatch"; label: "accent"; swatchColor: Theme.palette.accent }
                Swatch { label: "accent2"; swatchColor: Theme.palette.accent2 }
                Swatch { label: "text2"; swatchColor: Theme.palette.text2 }
                Swatch { label: "text3"; swatchColor: Theme.palette.text3 }
                Swatch { label: "border"; swatchColor: Theme.palette.border }
                Swatch { label: "seasonBannerGlow"; swatchColor: Theme.palette.seasonBannerGlow }
                StyleSwatch { label: "seasonTab"; fillStyle: Theme.palette.seasonTab }
                StyleSwatch { label: "seasonStroke"; fillStyle: Theme.palette.seasonStroke }
                StyleSwatch { label: "viceBannerSky"; fillStyle: Theme.palette.viceBannerSky }
                StyleSwatch { label: "viceSky"; fillStyle: Theme.palette.viceSky }
                StyleSwatch { label: "viceBubbleFill"; fillStyle: Theme.palette.viceBubbleFill }
                StyleSwatch { label: "sunset"; fillStyle: Theme.palette.sunset.orFlat(Theme.palette.blue) }
                StyleSwatch { label: "neonBar"; fillStyle: Theme.palette.neonBar.orFlat(Theme.palette.success) }
            }

            Heading { text: "Tipos" }
            Flow {
                width: parent.width
                spacing: 14
                Repeater {
                    model: window.controls.fontNames
                    Text {
                        required property string modelData
                        text: modelData + " " + font.pixelSize
                        font: Theme.font[modelData]
                        color: Theme.palette.text
                    }
                }
                Text { text: "viceTitle"; font: Theme.font.viceTitle; color: Theme.palette.text }
            }

        }

        Column {
            anchors.top: switches.bottom
            anchors.topMargin: 18
            anchors.left: leftColumn.right
            anchors.leftMargin: 40
            width: 900
            spacing: 12

            Heading { text: "Cartões: surgem da esquerda para a direita (Revelar)" }
            Item {
                width: parent.width
                height: 96
                // The row stands for the island: the cards measure their places from its left edge.
                IslandEnvironment.space: true
                IslandEnvironment.reveal: window.reveal
                Repeater {
                    model: [0, 390, 780]
                    IslandCard {
                        id: demoCard
                        required property int modelData
                        required property int index
                        x: modelData
                        width: 110
                        height: 96
                        tint: index === 1 ? Theme.palette.accent2 : "transparent"
                        Column {
                            anchors.centerIn: parent
                            spacing: 4
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "x = " + demoCard.modelData
                                font: Theme.font.title
                                color: Theme.palette.text
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "atraso " + Theme.feedback.cardRevealDelay(demoCard.modelData, Theme.reduceMotion) + " ms"
                                font: Theme.font.secondary
                                color: Theme.palette.text2
                            }
                        }
                    }
                }
            }

            Heading { text: "Botões: passe o mouse, pressione, use Tab; Toque dá 44 × 44" }
            Row {
                spacing: 18
                IslandButton {
                    text: "Fixar"
                    contentItem: SymbolIcon { name: "pin.fill"; pointSize: 15; color: Theme.palette.text }
                    IslandHelp { text: "Fixar aberta" }
                }
                IslandButton {
                    text: "Preferências"
                    contentItem: SymbolIcon { name: "gearshape"; pointSize: 15; color: Theme.palette.text }
                    IslandHelp { text: "Preferências" }
                }
                IslandButton {
                    objectName: "focusedButton"
                    text: "Focado"
                    contentItem: CardPillLabel { title: "Com foco do teclado"; prominent: true }
                    Component.onCompleted: forceActiveFocus(Qt.TabFocusReason)
                }
                IslandButton {
                    text: "Desativado"
                    enabled: false
                    contentItem: CardPillLabel { title: "Desativado" }
                }
                IslandButton {
                    text: "Sem desenho"
                    contentItem: SymbolIcon { name: "no.such.symbol"; pointSize: 15; color: Theme.palette.text2 }
                    IslandHelp { text: "Um nome sem desenho mostra um marcador" }
                }
                IslandRowButton {
                    width: 220
                    height: 32
                    leftPadding: 10
                    text: "Linha de lista"
                }
                IslandHoverRow {
                    width: 220
                    height: 32
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 10
                        text: "Linha com destaque"
                        font: Theme.font.rowTitle
                        color: Theme.palette.text
                    }
                }
            }
            Row {
                spacing: 10
                IslandEnvironment.touchMode: true
                Repeater {
                    model: ["star.fill", "sparkle", "cup.and.saucer", "bell.badge", "timer", "terminal"]
                    IslandButton {
                        id: touchButton
                        required property string modelData
                        text: modelData
                        contentItem: SymbolIcon { name: touchButton.modelData; pointSize: 13; color: Theme.palette.accent }
                        Rectangle {
                            anchors.fill: parent
                            color: "transparent"
                            border.width: 0.5
                            border.color: Theme.palette.border
                        }
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "modo toque: cada botão tem ao menos 44 × 44"
                    font: Theme.font.caption
                    color: Theme.palette.text3
                }
            }

            Heading { text: "Estado vazio: forma alta quando cabe, linha compacta quando falta altura" }
            Row {
                spacing: 16
                Rectangle {
                    width: 440
                    height: 210
                    color: "transparent"
                    border.width: 0.5
                    border.color: Theme.palette.border
                    EmptyState {
                        anchors.fill: parent
                        icon: "doc.on.clipboard"
                        title: "Nada copiado ainda"
                        message: "O que você copiar aparece aqui. Textos, links, cores e imagens ficam guardados para colar de novo."
                        actionTitle: "Abrir ajustes"
                    }
                }
                Rectangle {
                    width: 440
                    height: 70
                    color: "transparent"
                    border.width: 0.5
                    border.color: Theme.palette.border
                    EmptyState {
                        anchors.fill: parent
                        icon: "doc.on.clipboard"
                        title: "Nada copiado ainda"
                        message: "O que você copiar aparece aqui."
                        actionTitle: "Abrir ajustes"
                    }
                }
            }

            Heading { text: "Balões de ajuda: 1,8 s no primeiro; sem espera até 0,3 s depois de um sumir" }
            Row {
                spacing: 12
                Repeater {
                    model: ["Acima do controle", "Outro vizinho", "Mais um vizinho"]
                    CardPillLabel {
                        id: helpPill
                        required property string modelData
                        title: modelData
                        IslandHelp { text: "Ajuda de \"" + helpPill.modelData + "\"" }
                    }
                }
                CardPillLabel {
                    objectName: "belowPill"
                    title: "Abaixo (below)"
                    IslandHelp { text: "Este balão fica abaixo"; below: true }
                }
            }
        }
    }
}
