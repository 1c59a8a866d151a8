import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The "Sobre" page: who the program is, and the one-off actions that fit nowhere else.
SettingsForm {
    id: page

    property AboutPaneModel pane: null
    property SettingsPreferences preferences: null

    SettingsGroup {
        width: parent.width
        Column {
            width: parent.width
            topPadding: 8
            bottomPadding: 8
            spacing: 4
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 14
                color: Theme.palette.islandBg
                border.color: Theme.window.groupBorder
                Accessible.ignored: true
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "sparkle"
                    color: Theme.palette.accent
                    pointSize: 34
                }
            }
            Text {
                objectName: "name"
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.pane ? page.pane.name : ""
                textFormat: Text.PlainText
                font: Theme.font.title
                color: Theme.window.text
            }
            Text {
                objectName: "version"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                text: page.pane ? page.pane.versionLine : ""
                textFormat: Text.PlainText
                font: Theme.font.caption
                color: Theme.window.text2
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.round(Theme.font.caption.pixelSize * 0.8)
                elide: Text.ElideRight
            }
        }
    }

    SettingsGroup {
        objectName: "coffee"
        width: parent.width
        visible: page.pane !== null && page.pane.offersCoffee
        SettingsRow {
            readonly property bool unopened: page.pane !== null && page.pane.unopened !== ""
                                             && page.pane.unopened === page.pane.coffeeAddress
            width: parent.width
            title: qsTr("O Brimlet é grátis")
            help: unopened ? page.pane.unopenedText
                           : qsTr("Se ele ajuda no seu dia, você pode pagar um café para quem faz o app.")
            helpWarns: unopened
            SettingsButton {
                text: qsTr("Pagar um café")
                onClicked: page.pane.openCoffee()
            }
        }
    }

    SettingsGroup {
        width: parent.width
        SettingsRow {
            width: parent.width
            title: qsTr("Boas-vindas e permissões")
            help: qsTr("Revê o que cada permissão faz e o estado atual de cada uma.")
            SettingsButton {
                objectName: "showOnboarding"
                text: qsTr("Mostrar")
                onClicked: page.pane.showOnboarding()
            }
        }
    }

    SettingsGroup {
        width: parent.width
        SettingsLabel {
            width: parent.width
            topPadding: 8
            bottomPadding: 8
            title: qsTr("Atualização")
            help: page.pane ? page.pane.updatesHelp : ""
        }
    }

    SettingsGroup {
        width: parent.width
        SettingsRow {
            width: parent.width
            title: qsTr("Copiar diagnóstico")
            help: page.pane ? page.pane.diagnosticsHelp : ""
            SettingsButton {
                objectName: "copyDiagnostics"
                text: page.pane && page.pane.copied ? qsTr("Copiado") : qsTr("Copiar")
                onClicked: page.pane.copyDiagnostics()
            }
        }
    }

    SettingsGroup {
        objectName: "links"
        width: parent.width
        visible: page.pane !== null && page.pane.links.length > 0
        Repeater {
            model: page.pane ? page.pane.links : []
            // qmllint disable unqualified
            delegate: SettingsRow {
                id: link
                required property var modelData
                // No program opened it: the row says so in place of where it leads.
                readonly property bool unopened: page.pane !== null && page.pane.unopened === modelData.url
                width: parent ? parent.width : 0
                objectName: "link-" + modelData.title
                title: modelData.title
                help: unopened ? page.pane.unopenedText : modelData.shown
                helpWarns: unopened
                SettingsButton {
                    objectName: "open"
                    text: qsTr("Abrir")
                    font: Theme.font.caption
                    onClicked: page.pane.openLink(link.modelData.url)
                }
            }
            // qmllint enable unqualified
        }
    }
}
