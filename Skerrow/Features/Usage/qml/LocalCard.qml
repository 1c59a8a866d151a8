import QtQuick
import Skerrow.Design

// One card of the local estimate: its title, then the tokens with the output and the renewal, the progress of a
// first scan, or the text of a card without use.
Rectangle {
    id: card

    // The page model's card: title, body, figure, output, caption, text.
    property var cardData: ({})
    property string tokensWord
    property string tokensHelp
    readonly property string body: cardData.body !== undefined ? cardData.body : "loading"

    radius: 12
    color: Theme.palette.cardStrong

    Column {
        x: 16
        y: 16
        width: card.width - 32
        spacing: 8

        Text {
            width: parent.width
            text: card.cardData.title !== undefined ? card.cardData.title : ""
            font: Theme.font.caption
            color: Theme.palette.text3
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Item {
            visible: card.body === "figure"
            width: figureLine.implicitWidth
            height: figureLine.implicitHeight
            Row {
                id: figureLine
                spacing: 4
                Text {
                    id: figure
                    objectName: "localFigure"
                    text: card.cardData.figure !== undefined ? card.cardData.figure : ""
                    font: Theme.font.largeTitle
                    color: Theme.palette.text
                    textFormat: Text.PlainText
                }
                Text {
                    anchors.baseline: figure.baseline
                    text: card.tokensWord
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    textFormat: Text.PlainText
                }
            }
            IslandHelp { text: card.tokensHelp }
        }
        Text {
            objectName: "localOutput"
            visible: card.body === "figure"
            text: card.cardData.output !== undefined ? card.cardData.output : ""
            font: Theme.font.caption
            color: Theme.palette.text3
            textFormat: Text.PlainText
        }
        Text {
            objectName: "localCaption"
            visible: card.body === "figure" && text.length > 0
            text: card.cardData.caption !== undefined ? card.cardData.caption : ""
            font: Theme.font.caption
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
        SmallSpinner {
            visible: card.body === "loading"
        }
        Text {
            objectName: "localText"
            visible: card.body === "noData" || card.body === "idle"
            width: parent.width
            text: card.cardData.text !== undefined ? card.cardData.text : ""
            font: Theme.font.body
            color: Theme.palette.text2
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
    }
}
