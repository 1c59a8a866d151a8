import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The calendar card: the date and today's agenda, the strip of seven days with one day's detail while browsing,
// or the invitation to choose the calendars' folder.
IslandCard {
    id: card

    property CalendarCardModel model
    // The line that adds a reminder, while reminders access is given, and the prompt that asks for it again.
    property ReminderQuickFieldModel reminderField: null
    property RemindersCardModel reminders: null
    readonly property bool remindersGranted: reminders !== null && reminders.granted
    readonly property bool granted: model !== null && model.granted
    readonly property string layout: model ? model.layout : "full"
    property bool hovering: hover.hovered

    objectName: "calendarCard"
    radius: 22
    // The grid gives the card its size; the layout follows it, so the content cannot size the card.
    implicitWidth: 0
    implicitHeight: 0

    Binding { target: card.model; property: "width"; value: card.width; when: card.model !== null }
    Binding { target: card.model; property: "height"; value: card.height; when: card.model !== null }
    Binding {
        target: card.model
        property: "withField"
        value: card.remindersGranted && card.reminderField !== null
        when: card.model !== null
    }
    Component.onDestruction: if (model) model.left()

    // Sideways scrolling over the card browses the days.
    DayScroll {
        objectName: "calendarDayScroll"
        anchors.fill: parent
        z: -1
        visible: card.granted
        onStepped: (step) => card.model.browse(step)
    }

    // The countdowns and the day move on with the clock while the card is on screen.
    Timer {
        interval: 30000
        repeat: true
        running: card.visible && card.granted
        onTriggered: card.model.tick()
    }

    component Capsule: IslandButton {
        id: capsule
        property color fg: Theme.palette.text
        property color bg: Theme.palette.cardStrong
        contentItem: Text {
            leftPadding: 12
            rightPadding: 12
            height: 26
            verticalAlignment: Text.AlignVCenter
            text: capsule.text
            font: Theme.font.caption
            color: capsule.fg
            textFormat: Text.PlainText
        }
        background: Rectangle {
            implicitHeight: 26
            radius: height / 2
            color: capsule.bg
        }
    }

    component DateColumn: Column {
        id: dateColumn
        property CalendarCardModel cardModel: null
        property bool dayShown: true
        spacing: -4
        width: Math.max(48, implicitWidth)
        Text {
            objectName: "calendarWeekday"
            text: dateColumn.cardModel ? dateColumn.cardModel.weekday : ""
            font: Theme.font.headline
            color: dateColumn.cardModel && dateColumn.cardModel.browsing ? Theme.palette.text2 : Theme.palette.danger
            textFormat: Text.PlainText
        }
        Text {
            objectName: "calendarDayNumber"
            visible: dateColumn.dayShown
            text: dateColumn.cardModel ? dateColumn.cardModel.dayNumber : ""
            font: Theme.font.clockThin
            color: Theme.palette.text
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(Theme.font.clockThin.pixelSize * 0.8)
            textFormat: Text.PlainText
        }
    }

    component Bar: Rectangle {
        property color tint
        width: 3
        radius: 2
        color: tint.a > 0 ? tint : Theme.palette.accent
    }

    component Agenda: Column {
        id: agenda
        property CalendarCardModel cardModel: null
        spacing: 8
        Text {
            visible: text !== ""
            topPadding: 4
            text: agenda.cardModel ? agenda.cardModel.agendaHeader : ""
            font: Theme.font.secondary
            color: Theme.palette.text3
            textFormat: Text.PlainText
        }
        Text {
            visible: text !== ""
            topPadding: 6
            text: agenda.cardModel ? agenda.cardModel.nextHeader : ""
            font: Theme.font.micro
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
        Repeater {
            model: agenda.cardModel ? agenda.cardModel.rows : []
            Row {
                id: agendaRow
                required property var modelData
                objectName: "calendarRow"
                width: parent.width
                height: 36
                spacing: 8
                Bar { height: agendaRow.height; tint: agendaRow.modelData.color }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: agendaRow.width - 11
                    spacing: 4
                    Text {
                        width: parent.width
                        text: agendaRow.modelData.title
                        font: Theme.font.rowTitleL
                        color: Theme.palette.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width
                        text: agendaRow.modelData.subtitle
                        font: Theme.font.secondary
                        color: Theme.palette.text2
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                }
            }
        }
        Text {
            objectName: "calendarMore"
            visible: text !== ""
            text: agenda.cardModel ? agenda.cardModel.moreText : ""
            font: Theme.font.secondary
            color: Theme.palette.text3
            textFormat: Text.PlainText
        }
    }

    // What a screen reader finds: the card's parts, or one button where they are too small to tell apart, with
    // the card's named actions (while it has access).
    AccessibleCard {
        id: access
        objectName: "calendarAccess"
        anchors.fill: parent
        combined: card.width < 160 || card.height < 140
        Accessible.role: combined ? Accessible.Button : Accessible.Grouping
        name: card.model ? card.model.cardName : ""
        hint: card.model && card.granted ? card.model.openHelp : ""
        actions: card.model && card.granted ? card.model.accessibleActions : []
        onTriggered: index => card.model.accessibleAction(index)

        // A click anywhere outside the buttons opens the desktop's calendar.
        TapHandler {
            enabled: card.granted
            onTapped: card.model.openCalendarApp()
        }
        HoverHandler { id: hover }
        IslandHelp { text: card.model && card.granted ? card.model.openHelp : "" }

        Item {
            id: body
            x: 16
            y: 16
            width: card.width - 32
            height: card.height - 32

            // No access: the invitation, in the middle of the card, clear of its corners; a low card leaves out
            // the day of the month.
            Column {
                visible: !card.granted && card.model !== null && card.model.compactInvitation
                anchors.centerIn: parent
                spacing: 8
                DateColumn {
                    anchors.horizontalCenter: parent.horizontalCenter
                    cardModel: card.model
                    dayShown: body.height >= 110
                }
                Capsule {
                    anchors.horizontalCenter: parent.horizontalCenter
                    objectName: "calendarAllow"
                    text: card.model ? card.model.allowTitle : ""
                    onClicked: card.model.allow()
                }
            }
            Row {
                visible: !card.granted && card.model !== null && !card.model.compactInvitation
                y: (body.height - height) / 2
                spacing: 12
                DateColumn { cardModel: card.model }
                Column {
                    width: Math.min(420, body.width - 60)
                    topPadding: 4
                    spacing: 8
                    Text {
                        text: card.model ? card.model.noAccessTitle : ""
                        font: Theme.font.rowTitle
                        color: Theme.palette.text
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width
                        text: card.model ? card.model.noAccessMessage : ""
                        font: Theme.font.secondary
                        color: Theme.palette.text2
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                    }
                    Row {
                        topPadding: 4
                        spacing: 8
                        Capsule {
                            objectName: "calendarAllowWide"
                            text: card.model ? card.model.allowTitle : ""
                            onClicked: card.model.allow()
                        }
                        Capsule {
                            text: card.model ? card.model.switchTitle : ""
                            fg: Theme.palette.text2
                            bg: "transparent"
                            onClicked: card.model.openGallery()
                        }
                    }
                }
            }

            // Granted: the date only, or the date beside the agenda, or the strip above either.
            DateColumn { visible: card.granted && card.layout === "date"; cardModel: card.model }
            Row {
                visible: card.granted && card.layout === "compact"
                width: body.width
                spacing: 12
                DateColumn { id: compactDate; cardModel: card.model }
                Agenda { width: body.width - compactDate.width - 12; cardModel: card.model }
            }
            Column {
                visible: card.granted && card.layout === "full"
                width: body.width
                spacing: 12
                Row {
                    objectName: "calendarStrip"
                    width: body.width
                    Repeater {
                        model: card.model ? card.model.strip : []
                        IslandButton {
                            id: cell
                            required property var modelData
                            required property int index
                            width: body.width / 7 // qmllint disable unqualified
                            height: 52
                            onClicked: card.model.pick(cell.index) // qmllint disable unqualified
                            contentItem: Column {
                                spacing: 4
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: cell.modelData.initial
                                    font: Theme.font.micro
                                    color: cell.modelData.today ? Theme.palette.today : Theme.palette.text3
                                    textFormat: Text.PlainText
                                }
                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 24
                                    height: 24
                                    radius: 12
                                    color: !cell.modelData.selected ? "transparent"
                                         : cell.modelData.today ? Theme.palette.today : Theme.palette.text
                                    Text {
                                        anchors.centerIn: parent
                                        text: cell.modelData.day
                                        font: Theme.font.caption
                                        color: cell.modelData.selected ? Theme.palette.onAccent
                                             : cell.modelData.today ? Theme.palette.today : Theme.palette.text
                                        textFormat: Text.PlainText
                                    }
                                }
                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 4
                                    height: 4
                                    radius: 2
                                    color: cell.modelData.marked ? Theme.palette.accent : "transparent"
                                }
                            }
                        }
                    }
                }
                Row {
                    visible: card.model !== null && card.model.showsDetail
                    width: body.width
                    spacing: 8
                    Column {
                        objectName: "calendarDetail"
                        width: body.width - (todayButton.visible ? todayButton.width + 8 : 0)
                        spacing: 4
                        Text {
                            visible: text !== ""
                            text: card.model ? card.model.detailEmpty : ""
                            font: Theme.font.secondary
                            color: Theme.palette.text3
                            textFormat: Text.PlainText
                        }
                        Repeater {
                            model: card.model ? card.model.detailRows : []
                            Row {
                                id: detailRow
                                required property var modelData
                                required property int index
                                width: parent.width
                                spacing: 8
                                Bar { height: 22; anchors.verticalCenter: parent.verticalCenter; tint: detailRow.modelData.color }
                                Column {
                                    width: detailRow.width - 11 - (join.visible ? join.width + 8 : 0)
                                    Text {
                                        width: parent.width
                                        text: detailRow.modelData.title
                                        font: Theme.font.rowTitleL
                                        color: Theme.palette.text
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        textFormat: Text.PlainText
                                    }
                                    Text {
                                        text: detailRow.modelData.subtitle
                                        font: Theme.font.secondary
                                        color: Theme.palette.text2
                                        textFormat: Text.PlainText
                                    }
                                }
                                Capsule {
                                    id: join
                                    visible: detailRow.modelData.joinable
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: card.model ? card.model.joinTitle : "" // qmllint disable unqualified
                                    fg: Theme.palette.onAccent
                                    bg: Theme.palette.text
                                    onClicked: card.model.join(detailRow.index) // qmllint disable unqualified
                                }
                            }
                        }
                    }
                    Capsule {
                        id: todayButton
                        objectName: "calendarToday"
                        visible: card.model !== null && card.model.browsing
                        text: card.model ? card.model.todayTitle : ""
                        fg: Theme.palette.onAccent
                        bg: Theme.palette.today
                        onClicked: card.model.backToToday()
                    }
                }
                Row {
                    visible: card.model !== null && !card.model.showsDetail
                    width: body.width
                    spacing: 12
                    DateColumn { id: fullDate; cardModel: card.model }
                    Agenda { width: body.width - fullDate.width - 12; cardModel: card.model }
                }
                ReminderQuickField {
                    visible: card.model !== null && card.model.fieldShown && card.reminderField !== null
                    width: body.width
                    model: card.reminderField
                }
            }
            RemindersPromptButton {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: offered && card.granted && card.layout === "full"
                model: card.reminders
            }
        }

        // Over the card: the chevrons while the pointer is over it, and "Hoje" in the corner of a small card.
        Row {
            x: 4
            y: (card.height - height) / 2
            width: card.width - 8
            opacity: card.hovering && card.granted ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: Theme.motion.fast.duration } }
            SymbolIcon { name: "chevron.left"; pointSize: Theme.font.micro.pixelSize; color: Theme.palette.text3 }
            Item { width: parent.width - 2 * Theme.font.micro.pixelSize; height: 1 }
            SymbolIcon { name: "chevron.right"; pointSize: Theme.font.micro.pixelSize; color: Theme.palette.text3 }
        }
        Capsule {
            visible: card.model !== null && card.model.floatingToday
            x: card.width - width - 8
            y: 8
            text: card.model ? card.model.todayTitle : ""
            fg: Theme.palette.onAccent
            bg: Theme.palette.today
            onClicked: card.model.backToToday()
        }
        // A click that found no calendar application to open says so where it was made.
        Rectangle {
            objectName: "calendarOpenFailure"
            visible: card.model !== null && card.model.openFailure !== ""
            x: 8
            width: card.width - 16
            y: card.height - height - 8
            height: failureText.implicitHeight + 8
            radius: 8
            color: Theme.palette.cardStrong
            Text {
                id: failureText
                x: 8
                y: 4
                width: parent.width - 16
                text: card.model ? card.model.openFailure : ""
                textFormat: Text.PlainText
                font: Theme.font.secondary
                color: Theme.palette.warning
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
