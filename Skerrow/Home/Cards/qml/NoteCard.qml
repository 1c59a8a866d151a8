import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The quick-note card: the note in whole 16-point lines, and the offer to make an event or a reminder of its first
// dated line: under the editor on a tall card, behind a calendar button and a panel on a compact one.
IslandCard {
    id: card

    property NoteCardModel model
    property bool interactive: true
    readonly property bool compact: height < 150

    // The grid sizes the card; its overlays follow that size, so they must not make it.
    implicitWidth: 300
    implicitHeight: 150
    objectName: "noteCard"

    onModelChanged: if (model) model.appeared()
    Component.onCompleted: if (model) model.appeared()
    Component.onDestruction: if (model) model.disappeared()

    component ScheduleButton: IslandButton {
        id: button
        property string title
        property string symbol
        height: card.compact ? 22 : 24 // qmllint disable unqualified
        // On a compact card the label starts at the leading edge of the full-width button.
        leftPadding: card.compact ? 0 : Math.max(0, (width - implicitContentWidth) / 2) // qmllint disable unqualified
        enabled: card.interactive // qmllint disable unqualified
        contentItem: Row {
            spacing: 4
            leftPadding: 8
            rightPadding: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                pointSize: Theme.font.caption.pixelSize
                color: Theme.palette.text
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.title
                font: Theme.font.caption
                color: Theme.palette.text
                textFormat: Text.PlainText
            }
        }
        background: Rectangle {
            radius: height / 2
            color: Theme.palette.cardStrong
        }
    }

    component NoticeText: Text {
        width: parent ? parent.width : 0
        visible: text.length > 0
        text: card.model ? card.model.notice : "" // qmllint disable unqualified
        font: Theme.font.micro
        color: card.model && card.model.noticeIsSuccess ? Theme.palette.success : Theme.palette.warning // qmllint disable unqualified
        wrapMode: Text.Wrap
        maximumLineCount: 2
        textFormat: Text.PlainText
    }

    // A click on the card's margin gives the editor the keyboard.
    MouseArea {
        anchors.fill: parent
        enabled: card.interactive
        onClicked: {
            if (!card.model) return
            card.model.requestKeyboard(true)
            editor.editor.forceActiveFocus()
        }
    }

    Column {
        id: body
        x: 16
        y: 16
        width: card.width - 32
        height: card.height - 32
        spacing: 8

        Row {
            id: header
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "note.text"
                pointSize: Theme.font.caption.pixelSize
                color: Theme.palette.warning
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Nota rápida")
                font.family: Theme.font.caption.family
                font.pixelSize: Theme.font.caption.pixelSize
                font.weight: Font.DemiBold
                color: Theme.palette.warning
                textFormat: Text.PlainText
            }
            // A note too long for the card shows its start only, and is edited elsewhere.
            Text {
                objectName: "notePartial"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, body.width - x)
                visible: card.model !== null && card.model.partial
                text: qsTr("· longa demais, só o começo")
                font: Theme.font.micro
                color: Theme.palette.text3
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }

        Item {
            id: area
            width: parent.width
            height: body.height - header.height - body.spacing - (offer.visible ? offer.height + body.spacing : 0)

            Item {
                width: parent.width
                // Whole lines only.
                height: Math.max(16, Math.floor(area.height / 16) * 16)
                clip: true

                IslandTextView {
                    id: editor
                    objectName: "noteEditor"
                    anchors.fill: parent
                    interactive: card.height >= 100
                    inputEnabled: card.interactive
                    readOnly: card.model !== null && card.model.partial
                    text: card.model ? card.model.text : ""
                    placeholder: qsTr("Escreva uma nota…")
                    Accessible.name: qsTr("Nota rápida, campo de texto")
                    onTextEdited: text => { if (card.model) card.model.text = text }
                    onKeyboardRequested: if (card.model) card.model.requestKeyboard(true)
                    onEscaped: if (card.model) card.model.close()
                }
            }
            TextAssist {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 4
                field: area
                // A note shown in part takes no replacement.
                visible: supported && !(card.model && card.model.partial)
                text: card.model ? card.model.text : ""
                placement: "corner"
                grow: "fill"
                compact: card.height < 150
                onReplaced: (text) => { if (card.model) card.model.text = text }
            }
        }

        Column {
            id: offer
            objectName: "scheduleOffer"
            width: parent.width
            spacing: 4
            visible: !card.compact && card.model !== null && card.model.hasSchedule
            Row {
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "calendar.badge.clock"
                    pointSize: Theme.font.iconS.pixelSize
                    color: Theme.palette.accent
                }
                Text {
                    objectName: "schedulePreview"
                    anchors.verticalCenter: parent.verticalCenter
                    width: offer.width - 24
                    text: card.model ? card.model.preview : ""
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
            }
            Row {
                spacing: 8
                enabled: card.model !== null && !card.model.created
                ScheduleButton {
                    objectName: "createEvent"
                    title: qsTr("Criar evento")
                    symbol: "calendar.badge.plus"
                    onClicked: card.model.createEvent()
                }
                ScheduleButton {
                    objectName: "createReminder"
                    title: qsTr("Criar lembrete")
                    symbol: "checklist"
                    onClicked: card.model.createReminder()
                }
            }
            NoticeText {}
        }
    }

    IslandButton {
        objectName: "scheduleButton"
        x: card.width - width - 4
        y: 32
        width: 24
        height: 24
        visible: card.compact && card.model !== null && card.model.hasSchedule && !card.model.confirming
        enabled: card.interactive
        Accessible.name: qsTr("Criar evento ou lembrete com a data da nota")
        onClicked: card.model.confirming = true
        contentItem: SymbolIcon {
            name: "calendar.badge.clock"
            pointSize: Theme.font.iconS.pixelSize
            color: Theme.palette.accent
        }
        IslandHelp { text: qsTr("Criar evento ou lembrete com a data da nota") }
    }

    Rectangle {
        objectName: "scheduleConfirm"
        anchors.fill: parent
        visible: card.model !== null && card.model.confirming && card.model.hasSchedule
        radius: 22
        color: Theme.palette.surface

        Column {
            x: 8
            y: 8
            width: parent.width - 16
            height: parent.height - 16
            spacing: 2
            Text {
                width: parent.width - 16
                text: card.model ? card.model.scheduleTitle : ""
                font: Theme.font.caption
                color: Theme.palette.text
                wrapMode: Text.Wrap
                maximumLineCount: 2
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                text: card.model ? card.model.scheduleDate : ""
                font: Theme.font.micro
                color: Theme.palette.text2
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        // Under the title and date, at the panel's foot: the notice, or the two buttons.
        Column {
            x: 8
            width: parent.width - 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            spacing: 2
            NoticeText {}
            ScheduleButton {
                objectName: "confirmEvent"
                visible: !card.model || card.model.notice.length === 0
                width: parent.width
                title: qsTr("Evento")
                symbol: "calendar.badge.plus"
                onClicked: card.model.createEvent()
            }
            ScheduleButton {
                objectName: "confirmReminder"
                visible: !card.model || card.model.notice.length === 0
                width: parent.width
                title: qsTr("Lembrete")
                symbol: "checklist"
                onClicked: card.model.createReminder()
            }
        }
        IslandButton {
            x: parent.width - width - 4
            y: 4
            width: 24
            height: 24
            Accessible.name: qsTr("Cancelar")
            onClicked: card.model.confirming = false
            contentItem: SymbolIcon {
                name: "xmark"
                pointSize: Theme.font.micro.pixelSize
                color: Theme.palette.text3
            }
            IslandHelp { text: qsTr("Cancelar") }
        }
    }
}
