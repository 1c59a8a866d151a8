import QtQuick
import Skerrow.Settings

// The "Início" page: what feeds Home and the closed island's small live items. Two switches here are the
// weather and Bluetooth modules' own. The battery section shows only on a machine with a battery.
SettingsForm {
    id: page

    property NowPaneModel pane: null
    property SettingsPreferences preferences: null

    SettingsGroup {
        width: parent.width
        header: qsTr("Reuniões")

        PreferencePickerRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.meetingLead
            title: qsTr("Avisar na ilha fechada")
            help: qsTr("Com link (Meet, Zoom, Teams, Webex), um clique entra na reunião.")
            choices: [0, 1, 5, 10, 15]
            titles: [qsTr("Não avisar"), qsTr("%1 min antes").arg(1), qsTr("%1 min antes").arg(5),
                qsTr("%1 min antes").arg(10), qsTr("%1 min antes").arg(15)]
        }
    }
    SettingsGroup {
        objectName: "stack"
        width: parent.width
        header: qsTr("Pilha")
        footer: qsTr("A pilha mostra um widget por vez. Marque quais entram e use as setas para a ordem. São precisos pelo menos dois.")

        Repeater {
            model: page.pane ? page.pane.stackRows : []
            // The rows act on the page's model, which lives outside them.
            // qmllint disable unqualified
            delegate: SettingsRow {
                id: member

                required property var modelData

                objectName: "stack-" + modelData.widget
                width: parent ? parent.width : 0
                title: modelData.title
                SettingsButton {
                    objectName: "up"
                    visible: member.modelData.member
                    enabled: !member.modelData.first
                    text: "↑"
                    Accessible.name: qsTr("Mover para cima")
                    onClicked: page.pane.moveMember(member.modelData.widget, -1)
                }
                SettingsButton {
                    objectName: "down"
                    visible: member.modelData.member
                    enabled: !member.modelData.last
                    text: "↓"
                    Accessible.name: qsTr("Mover para baixo")
                    onClicked: page.pane.moveMember(member.modelData.widget, 1)
                }
                SettingsSwitch {
                    objectName: "member"
                    text: member.modelData.title
                    checked: member.modelData.member
                    enabled: member.modelData.canToggle
                    onToggled: page.pane.toggleMember(member.modelData.widget)
                }
            }
        }
    }
    SettingsGroup {
        objectName: "calendars"
        width: parent.width
        visible: page.pane !== null && page.pane.calendars.length > 0
        header: qsTr("Calendários na agenda")

        Repeater {
            model: page.pane ? page.pane.calendars : []
            // qmllint disable unqualified
            delegate: SettingsRow {
                id: calendar

                required property var modelData

                width: parent ? parent.width : 0
                title: modelData.title
                help: modelData.source
                SettingsSwitch {
                    objectName: "calendar-" + calendar.modelData.id
                    text: calendar.modelData.title
                    checked: calendar.modelData.on
                    onToggled: page.pane.setCalendar(calendar.modelData.id, checked)
                }
            }
        }
    }
    SettingsGroup {
        id: reminders

        readonly property string access: page.pane ? page.pane.remindersAccess : ""

        objectName: "reminders"
        width: parent.width
        visible: access !== ""
        header: qsTr("Lembretes na agenda")

        SettingsRow {
            width: parent.width
            visible: reminders.access === "notDetermined"
            SettingsButton {
                objectName: "allowReminders"
                text: qsTr("Permitir acesso aos Lembretes")
                onClicked: page.pane.allowReminders()
            }
        }
        SettingsRow {
            width: parent.width
            visible: reminders.access === "denied"
            SettingsButton {
                objectName: "openRemindersSettings"
                text: qsTr("Abrir Ajustes")
                onClicked: page.pane.openRemindersSettings()
            }
        }
        // The island regroups the reminders as the key changes.
        PreferenceSwitchRow {
            width: parent.width
            visible: reminders.access === "granted"
            preferences: page.preferences
            key: PreferenceKeys.remindersShowUndated
            title: qsTr("Mostrar lembretes sem data")
        }
        Repeater {
            model: page.pane ? page.pane.reminderLists : []
            // qmllint disable unqualified
            delegate: SettingsRow {
                id: list

                required property var modelData

                width: parent ? parent.width : 0
                title: modelData.title
                help: modelData.source
                SettingsSwitch {
                    objectName: "reminderList-" + list.modelData.id
                    text: list.modelData.title
                    checked: list.modelData.on
                    onToggled: page.pane.setReminderList(list.modelData.id, checked)
                }
            }
        }
    }
    SettingsGroup {
        width: parent.width
        header: qsTr("Letra")

        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.lyricsEnabled
            title: qsTr("Mostrar a letra sincronizada")
            help: qsTr("Na música tocando, a linha atual acompanha a faixa. Envia artista, faixa, álbum e duração ao lrclib.net, sem conta. A letra fica guardada neste computador. Desligado, nada é enviado.")
        }
    }
    SettingsGroup {
        width: parent.width
        header: qsTr("Clima")

        PreferenceSwitchRow {
            id: weather
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.weatherEnabled
            title: qsTr("Mostrar o clima")
            help: qsTr("Temperatura na ilha fechada e o cartão Clima no Início. Usa o Open-Meteo, sem conta: envia só a cidade e as coordenadas arredondadas.")
        }
        SettingsField {
            id: city

            // What is being typed, until it is stored; null shows the stored city.
            property var draft: null
            readonly property string shown: draft !== null ? draft : (page.pane ? page.pane.city : "")

            function commit() {
                if (draft !== null && page.pane) page.pane.commitCity(draft)
                draft = null
            }

            objectName: "city"
            width: parent.width
            visible: weather.on
            label: qsTr("Cidade")
            placeholder: qsTr("Ex.: São Paulo")
            text: shown
            onEdited: typed => draft = typed
            onAccepted: commit()
            onVisibleChanged: if (!visible) commit()
            Component.onDestruction: commit()

            SettingsButton {
                objectName: "useCity"
                text: qsTr("Usar")
                enabled: page.pane !== null && city.shown !== page.pane.city
                onClicked: city.commit()
            }
        }
    }
    SettingsGroup {
        width: parent.width
        header: qsTr("Bluetooth")

        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.bluetoothEnabled
            title: qsTr("Avisar quando fones e outros aparelhos conectam")
            help: qsTr("Nome e tipo do dispositivo na ilha fechada por alguns segundos.")
        }
    }
    SettingsGroup {
        objectName: "battery"
        width: parent.width
        visible: page.pane !== null && page.pane.hasBattery
        header: qsTr("Bateria")

        PreferenceSwitchRow {
            id: batteryAlerts
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.batteryAlerts
            title: qsTr("Avisos de bateria")
            help: qsTr("Ao ligar e desligar o carregador, e quando a bateria fica baixa.")
        }
        PreferenceSwitchRow {
            width: parent.width
            preferences: page.preferences
            key: PreferenceKeys.batteryAlwaysVisible
            title: qsTr("Mostrar bateria na ilha fechada")
            help: qsTr("Ocupa o lugar do clima na ilha fechada.")
        }
        PreferencePickerRow {
            width: parent.width
            visible: batteryAlerts.on
            preferences: page.preferences
            key: PreferenceKeys.batteryLowThreshold
            title: qsTr("Bateria baixa em")
            help: qsTr("O aviso fica até carregar ou você clicar nele.")
            choices: [10, 15, 20, 30]
            titles: [qsTr("%1%").arg(10), qsTr("%1%").arg(15), qsTr("%1%").arg(20), qsTr("%1%").arg(30)]
        }
    }
}
