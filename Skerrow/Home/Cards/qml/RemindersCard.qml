import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The reminders card: the overdue ones (red rings), today's and the undated ones, as many as fit, one click to tick
// one off; without access, the button that asks for it. The model picks what the card's size leaves room for.
IslandCard {
    id: card

    property RemindersCardModel model
    // The widget's tile, from the Home grid that owns it.
    property Component tile: null
    readonly property bool granted: model !== null && model.granted
    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fast

    objectName: "remindersCard"
    radius: 22
    clip: true
    // The grid gives the card its size; the layout follows it, so the content cannot size the card.
    implicitWidth: 0
    implicitHeight: 0
    Accessible.role: Accessible.Grouping
    Accessible.name: model ? model.title : ""

    Binding { target: card.model; property: "width"; value: card.width; when: card.model !== null }
    Binding { target: card.model; property: "height"; value: card.height; when: card.model !== null }

    // The linter of this Qt cannot follow ids into a component.
    // qmllint disable unqualified
    // The check of one row: a ring, filled while the reminder leaves.
    component Check: IslandButton {
        id: check
        property bool overdue: false
        property bool leaving: false
        property string title
        width: 28
        height: 28
        enabled: !leaving
        Accessible.name: (card.model ? card.model.doneTitle : "") + ": " + title
        contentItem: Item {
            implicitWidth: 16
            implicitHeight: 16
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 1.5
                border.color: check.overdue ? Theme.palette.danger : Theme.palette.text3
            }
            Rectangle {
                visible: check.leaving
                anchors.fill: parent
                anchors.margins: 4
                radius: width / 2
                color: check.overdue ? Theme.palette.danger : Theme.palette.accent
            }
        }
        IslandHelp { text: card.model ? card.model.doneTitle : "" }
    }

    // The label of the full form's button: the symbol and the text on the stronger fill, as wide as the card.
    component AllowLabel: Item {
        implicitWidth: content.width
        implicitHeight: Math.max(28, allowRow.implicitHeight + 8)
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.palette.cardStrong
        }
        Row {
            id: allowRow
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 16)
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "checklist"
                pointSize: Theme.font.caption.pixelSize
                color: Theme.palette.text
            }
            Text {
                // The text's own width from metrics: a wrapping text's implicit width follows its width.
                width: Math.min(Math.ceil(allowMetrics.advanceWidth), content.width - 40)
                anchors.verticalCenter: parent.verticalCenter
                text: card.model ? card.model.allowTitle : ""
                font: Theme.font.caption
                color: Theme.palette.text
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                textFormat: Text.PlainText
                TextMetrics {
                    id: allowMetrics
                    font: Theme.font.caption
                    text: card.model ? card.model.allowTitle : ""
                }
            }
        }
    }
    // qmllint enable unqualified

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Item {
            objectName: "remindersHeader"
            visible: card.model !== null && card.model.showsHeader
            width: parent.width
            height: 20
            Loader {
                id: headerTile
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: card.tile
            }
            Text {
                visible: card.model !== null && card.model.showsTitle
                anchors.left: headerTile.right
                anchors.leftMargin: 8
                anchors.right: headerCount.left
                anchors.verticalCenter: parent.verticalCenter
                text: card.model ? card.model.title : ""
                font: Theme.font.headline
                color: Theme.palette.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                id: headerCount
                objectName: "remindersCount"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: card.granted && card.model.count > 0
                text: card.model && card.model.count > 0 ? card.model.count : ""
                font.family: Theme.font.headline.family
                font.pixelSize: Theme.font.headline.pixelSize
                font.weight: Theme.font.headline.weight
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
        }

        // The list, with access.
        Column {
            objectName: "remindersList"
            visible: card.granted
            width: parent.width
            spacing: 0
            move: Transition { NumberAnimation { property: "y"; duration: card.motion.duration; easing: card.motion.easing } }
            add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: card.motion.duration } }

            Text {
                objectName: "remindersEmpty"
                visible: card.granted && card.model.rows.length === 0
                text: card.model ? card.model.emptyText : ""
                font: Theme.font.secondary
                color: Theme.palette.text3
                textFormat: Text.PlainText
            }
            // qmllint disable unqualified
            Repeater {
                model: card.granted ? card.model.rows : []
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    readonly property bool narrow: card.model !== null && card.model.narrow
                    objectName: "reminderRow_" + index
                    width: content.width
                    height: narrow ? narrowColumn.height : Math.max(28, wideTitle.height)
                    opacity: modelData.leaving ? 0.6 : 1
                    Behavior on opacity { NumberAnimation { duration: card.motion.duration; easing: card.motion.easing } }

                    Column {
                        id: narrowColumn
                        visible: row.narrow
                        width: parent.width
                        spacing: 4
                        Item {
                            width: 28
                            height: 28
                            Check {
                                objectName: "reminderCheckNarrow_" + row.index
                                anchors.centerIn: parent
                                overdue: row.modelData.overdue
                                leaving: row.modelData.leaving
                                title: row.modelData.title
                                onClicked: if (card.model) card.model.complete(row.modelData.id)
                            }
                        }
                        ReminderTitle { width: parent.width; entry: row.modelData }
                    }
                    Check {
                        id: wideCheck
                        objectName: "reminderCheck_" + row.index
                        visible: !row.narrow
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        overdue: row.modelData.overdue
                        leaving: row.modelData.leaving
                        title: row.modelData.title
                        onClicked: if (card.model) card.model.complete(row.modelData.id)
                    }
                    ReminderTitle {
                        id: wideTitle
                        visible: !row.narrow
                        entry: row.modelData
                        anchors.left: wideCheck.right
                        anchors.leftMargin: 8
                        anchors.right: timeText.left
                        anchors.rightMargin: timeText.text === "" ? 0 : 8
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        id: timeText
                        objectName: "reminderTime_" + row.index
                        visible: !row.narrow && text !== ""
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.narrow ? "" : row.modelData.time
                        font.family: Theme.font.micro.family
                        font.pixelSize: Theme.font.micro.pixelSize
                        font.weight: Theme.font.micro.weight
                        color: row.modelData.overdue ? Theme.palette.danger : Theme.palette.text3
                        textFormat: Text.PlainText
                    }
                }
            }
            // qmllint enable unqualified
            Text {
                objectName: "remindersHidden"
                visible: text !== ""
                topPadding: 2
                text: card.model ? card.model.hiddenText : ""
                font: Theme.font.caption
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
        }

        // Without access: the full form, an explanation and a button as wide as the card.
        Column {
            objectName: "remindersNoAccess"
            visible: card.model !== null && !card.granted && !card.model.compact
            width: parent.width
            spacing: 8
            Text {
                width: parent.width
                text: card.model ? card.model.explanation : ""
                font: Theme.font.caption
                color: Theme.palette.text2
                wrapMode: Text.Wrap
                maximumLineCount: 4
                textFormat: Text.PlainText
            }
            IslandButton {
                objectName: "remindersAllow"
                width: parent.width
                Accessible.name: card.model ? card.model.allowTitle : ""
                onClicked: if (card.model) card.model.allow()
                contentItem: AllowLabel {}
            }
        }

        Text {
            objectName: "remindersError"
            visible: text !== ""
            width: parent.width
            text: card.model ? card.model.completeError : ""
            font: Theme.font.micro
            color: Theme.palette.danger
            wrapMode: Text.Wrap
            maximumLineCount: 2
            textFormat: Text.PlainText
        }
    }

    // Without access on a small card: one button over the whole content.
    IslandButton {
        objectName: "remindersAllowTile"
        visible: card.model !== null && !card.granted && card.model.compact
        anchors.fill: parent
        anchors.margins: 16
        Accessible.name: card.model ? card.model.allowTitle : ""
        Accessible.description: card.model ? card.model.allowHint : ""
        onClicked: if (card.model) card.model.allow()
        contentItem: Item {
            implicitWidth: card.width - 32
            implicitHeight: card.height - 32
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.palette.cardStrong
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 12
                spacing: 4
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "checklist"
                    pointSize: Theme.font.iconM.pixelSize
                    color: Theme.palette.text
                }
                Text {
                    width: parent.width
                    text: card.model ? card.model.allowTitle : ""
                    font: Theme.font.caption
                    color: Theme.palette.text
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    textFormat: Text.PlainText
                }
            }
        }
        IslandHelp { text: card.model ? card.model.allowHint : "" }
    }
}
