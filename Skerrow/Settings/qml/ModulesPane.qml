import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design
import Skerrow.Settings

// The "Módulos" page: the tally with the two bulk switches, then the modules in their groups, each with its cost
// at rest. Switching on one of the two modules that read other apps' data asks first.
SettingsForm {
    id: page

    property ModulesPaneModel pane: null
    property SettingsPreferences preferences: null

    SettingsGroup {
        width: parent.width

        Item {
            id: tallyRow
            // Beside the buttons while the count fits there on one line, else above them.
            readonly property bool stacked: tally.implicitWidth > width - bulk.width - 12
            width: parent.width
            height: stacked ? tally.height + bulk.height + 24 : Math.max(44, tally.height + 16)
            Text {
                id: tally
                objectName: "tally"
                y: tallyRow.stacked ? 8 : (parent.height - height) / 2
                width: tallyRow.stacked ? parent.width : parent.width - bulk.width - 12
                text: page.pane ? page.pane.tally : ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.font.body
                color: Theme.window.text
            }
            Row {
                id: bulk
                anchors.right: parent.right
                y: tallyRow.stacked ? tally.height + 16 : (parent.height - height) / 2
                spacing: 8
                SettingsButton {
                    objectName: "allOn"
                    text: qsTr("Ligar os que não pedem permissão")
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: qsTr("Não liga os módulos que pedem permissão ou leem dado novo: esses você liga um a um.")
                    onClicked: { if (page.pane) page.pane.allOn() }
                }
                SettingsButton {
                    objectName: "allOff"
                    text: qsTr("Desligar todos")
                    onClicked: confirmOff.open()
                }
            }
        }
    }

    // qmllint disable unqualified
    Repeater {
        model: page.pane ? page.pane.groups : []
        delegate: SettingsGroup {
            id: group
            required property var modelData
            width: page.availableWidth - 40
            header: modelData.header
            footer: modelData.footer

            Repeater {
                model: group.modelData.rows
                delegate: Item {
                    id: row
                    required property var modelData
                    objectName: "module-" + modelData.module
                    width: parent ? parent.width : 0
                    height: Math.max(lines.implicitHeight, 22) + 16

                    Item {
                        id: symbol
                        width: 22
                        height: 22
                        anchors.verticalCenter: parent.verticalCenter
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: row.modelData.symbol
                            color: Theme.window.text2
                            pointSize: 15
                        }
                    }
                    Column {
                        id: lines
                        anchors.left: symbol.right
                        anchors.leftMargin: 12
                        anchors.right: toggle.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            width: parent.width
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.font.body
                            color: Theme.window.text
                        }
                        Text {
                            width: parent.width
                            text: row.modelData.detail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.font.caption
                            color: Theme.window.text2
                        }
                        Text {
                            objectName: "cost-" + row.modelData.module
                            width: parent.width
                            text: row.modelData.cost
                            textFormat: Text.PlainText
                            font: Theme.font.caption
                            color: Theme.window.text2
                        }
                    }
                    SettingsSwitch {
                        id: toggle
                        objectName: "switch-" + row.modelData.module
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.title
                        checked: row.modelData.on
                        onToggled: {
                            const on = checked
                            // The switch shows what is stored: it moves when the preference does.
                            checked = Qt.binding(() => row.modelData.on)
                            if (!page.pane) return
                            if (on && page.pane.asksFirst(row.modelData.module)) page.ask(row.modelData.module)
                            else page.pane.set(row.modelData.module, on)
                        }
                    }
                }
            }

            Column {
                width: parent ? parent.width : 0
                visible: group.modelData.block === "notifications" && page.pane !== null && page.pane.notificationsOn
                spacing: 6
                bottomPadding: 8
                Text {
                    objectName: "notificationAccess"
                    width: parent.width
                    visible: text.length > 0
                    text: page.pane ? page.pane.notificationAccess : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font.caption
                    color: Theme.palette.warning
                }
                Repeater {
                    model: page.pane ? page.pane.mirroredApps : []
                    delegate: Item {
                        id: app
                        required property var modelData
                        width: parent ? parent.width : 0
                        height: 30
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: app.modelData.name
                            textFormat: Text.PlainText
                            font: Theme.font.body
                            color: Theme.window.text
                        }
                        SettingsSwitch {
                            objectName: "app-" + app.modelData.app
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: app.modelData.name
                            checked: app.modelData.on
                            onToggled: {
                                const on = checked
                                checked = Qt.binding(() => app.modelData.on)
                                if (page.pane) page.pane.setMirrored(app.modelData.app, on)
                            }
                        }
                    }
                }
                SettingsField {
                    objectName: "mirrorFilter"
                    width: parent.width
                    label: qsTr("Só com este texto (opcional)")
                    text: page.pane ? page.pane.mirrorFilter : ""
                    onEdited: text => { if (page.pane) page.pane.setMirrorFilter(text) }
                }
            }

            // The applications whose launcher badges the island shows.
            Column {
                objectName: group.modelData.block === "appBadge" ? "badgeAppsBlock" : ""
                width: parent ? parent.width : 0
                visible: group.modelData.block === "appBadge" && page.pane !== null && page.pane.appBadgeOn
                spacing: 6
                bottomPadding: 8
                Text {
                    width: parent.width
                    text: qsTr("Selo de apps: os apps observados")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font.caption
                    color: Theme.window.text2
                }
                AppIdentifierRows {
                    objectName: "badgeApps"
                    width: parent.width
                    list: page.pane ? page.pane.badgeApps : null
                    addTitle: qsTr("Observar outro app…")
                }
            }
        }
    }
    // qmllint enable unqualified

    function ask(module) {
        if (module === "messagesCode") confirmOTP.open()
        else confirmNotifications.open()
    }

    SettingsDialog {
        id: confirmOTP
        objectName: "confirmOTP"
        title: qsTr("Procurar códigos nas notificações?")
        message: qsTr("O Brimlet só olha as notificações que passam pela sessão (as de um app que traz as mensagens do celular, por exemplo), só as dos últimos 2 minutos, e só procura um código de verificação. O código aparece na ilha com o botão Copiar, fica só na memória e some em 2 minutos. Nada é gravado, registrado nem enviado. Desligue aqui quando quiser.")
        choices: [qsTr("Ligar"), qsTr("Cancelar")]
        onChosen: index => { if (index === 0 && page.pane) page.pane.set("messagesCode", true) }
    }
    SettingsDialog {
        id: confirmNotifications
        objectName: "confirmNotifications"
        title: qsTr("Espelhar notificações de outros apps?")
        message: qsTr("O Brimlet lê as notificações que passam pela sessão e só mostra na ilha as dos apps que você escolher. Nada é gravado, e nada sai do computador. Desligue aqui quando quiser.")
        choices: [qsTr("Ligar"), qsTr("Cancelar")]
        onChosen: index => { if (index === 0 && page.pane) page.pane.set("notifications", true) }
    }
    SettingsDialog {
        id: confirmOff
        objectName: "confirmOff"
        title: qsTr("Desligar todos os módulos?")
        message: qsTr("Abas, cartões e recursos somem da ilha. Seus dados e ajustes ficam guardados.")
        choices: [qsTr("Desligar todos"), qsTr("Cancelar")]
        onChosen: index => { if (index === 0 && page.pane) page.pane.allOff() }
    }
}
