import QtQuick
import Skerrow.Design

// "Por provedor": a line per coding-agent provider with its dot, name, one figure and a thin bar, and the stars'
// footnote in the season looks.
IslandCard {
    id: card

    // The page model's provider lines and words.
    property var rows: []
    property bool footnoteShown: false
    property var texts: ({})

    signal openPreferences()

    objectName: "providerCard"
    radius: 22

    Column {
        x: 16
        y: 16
        width: card.width - 32
        spacing: 16

        Text {
            objectName: "providerHeader"
            text: card.texts.byProvider !== undefined ? card.texts.byProvider : ""
            font: Theme.font.headlineL
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }

        Column {
            visible: card.rows.length === 0
            width: parent.width
            spacing: 8
            Text {
                width: parent.width
                text: card.texts.noProviders !== undefined ? card.texts.noProviders : ""
                font: Theme.font.secondary
                color: Theme.palette.text3
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
            }
            IslandButton {
                objectName: "providerSettings"
                onClicked: card.openPreferences()
                contentItem: Text {
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 3
                    bottomPadding: 3
                    text: card.texts.openSettings !== undefined ? card.texts.openSettings : ""
                    font: Theme.font.caption
                    color: Theme.palette.text
                    textFormat: Text.PlainText
                    Rectangle {
                        anchors.fill: parent
                        z: -1
                        radius: height / 2
                        color: Theme.palette.cardStrong
                    }
                }
            }
        }

        Repeater {
            model: card.rows
            delegate: ProviderLine {
                required property var modelData
                width: parent ? parent.width : 0
                lineData: modelData
            }
        }

        Text {
            objectName: "providerFootnote"
            visible: card.footnoteShown
            width: parent.width
            text: card.texts.footnote !== undefined ? card.texts.footnote : ""
            font: Theme.font.caption
            color: Theme.palette.text3
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
    }
}
