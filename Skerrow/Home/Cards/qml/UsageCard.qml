import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The usage card: a line and a bar per provider with data, or the way to the settings.
IslandCard {
    id: card

    property UsageCardModel model
    readonly property bool empty: !model || model.rows.length === 0

    objectName: "usageCard"

    Binding { target: card.model; property: "width"; value: card.width; when: card.model !== null }
    Binding { target: card.model; property: "height"; value: card.height; when: card.model !== null }

    Column {
        id: body
        x: 16
        y: 16
        width: card.width - 32
        spacing: 8

        Row {
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "gauge.with.dots.needle.50percent"
                pointSize: Theme.font.caption.pixelSize
                color: Theme.palette.text2
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: card.model ? card.model.title : ""
                font.family: Theme.font.caption.family
                font.pixelSize: Theme.font.caption.pixelSize
                font.weight: Font.DemiBold
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
        }

        Row {
            objectName: "usageRowsSide"
            visible: !card.empty && card.model.sideBySide
            width: parent.width
            spacing: 16
            Repeater {
                model: card.model && card.model.sideBySide ? card.model.rows : []
                delegate: UsageRow { width: parent ? (parent.width - 16 * (modelData.count - 1)) / modelData.count : 0 }
            }
        }
        Column {
            objectName: "usageRows"
            visible: !card.empty && !card.model.sideBySide
            width: parent.width
            spacing: 8
            Repeater {
                model: card.model && !card.model.sideBySide ? card.model.rows : []
                delegate: UsageRow { width: parent ? parent.width : 0 }
            }
        }

        // No data: the text and a small button when both fit, else the text is the button.
        Item {
            id: invitation
            readonly property bool both: full.implicitHeight <= card.height - 16 - y - 16
                                         && settingsButton.implicitWidth <= width
            visible: card.empty
            width: parent.width
            height: both ? full.implicitHeight : fallback.implicitHeight

            Column {
                id: full
                objectName: "usageEmpty"
                visible: invitation.both
                width: parent.width
                spacing: 8
                Text {
                    width: parent.width
                    text: card.model ? card.model.emptyText : ""
                    font: CardText.tracked(Theme.font.secondary)
                    color: Theme.palette.text3
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                }
                IslandButton {
                    id: settingsButton
                    objectName: "usageSettings"
                    Accessible.name: card.model ? card.model.settingsTitle : ""
                    onClicked: if (card.model) card.model.openPreferences()
                    contentItem: Text {
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 3
                        bottomPadding: 3
                        text: card.model ? card.model.settingsTitle : ""
                        font: Theme.font.caption
                        color: Theme.palette.text
                        textFormat: Text.PlainText
                        // The small button's capsule, under its title.
                        Rectangle {
                            anchors.fill: parent
                            z: -1
                            radius: height / 2
                            color: Theme.palette.cardStrong
                        }
                    }
                }
            }
            IslandButton {
                id: fallback
                objectName: "usageEmptyButton"
                Accessible.name: card.model ? card.model.emptyText : ""
                visible: !invitation.both
                width: parent.width
                onClicked: if (card.model) card.model.openPreferences()
                contentItem: Text {
                    text: card.model ? card.model.emptyText : ""
                    font: CardText.tracked(Theme.font.secondary)
                    color: Theme.palette.text3
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
