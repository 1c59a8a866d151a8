import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The agents card: this machine's sessions, most urgent first, one on a narrow card and two on a wide one. A tap
// opens the Sessions tab.
IslandCard {
    id: card

    property AgentsCardModel model

    objectName: "agentsCard"

    Binding { target: card.model; property: "width"; value: card.width; when: card.model !== null }
    Binding { target: card.model; property: "height"; value: card.height; when: card.model !== null }

    // The whole card is the button; its look is the card's own, drawn by its children.
    IslandButton {
        objectName: "agentsCardButton"
        anchors.fill: parent
        Accessible.name: card.model ? card.model.help : ""
        onClicked: if (card.model) card.model.open()
        contentItem: Item {}
        IslandHelp { text: card.model ? card.model.help : "" }

        Item {
            anchors.fill: parent

            // No session of this machine.
            Column {
                objectName: "agentsEmpty"
                visible: card.model !== null && card.model.empty
                anchors.centerIn: parent
                // A narrow card gives its words the room of its margins.
                width: parent.width - (card.width < 120 ? 16 : 32)
                spacing: 4
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "terminal"
                    pointSize: card.model ? card.model.emptySymbolSize : 26
                    color: Theme.palette.text3
                }
                WordsText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: card.model ? card.model.emptyTitle : ""
                    font: Theme.font.headlineL
                    color: Theme.palette.text2
                    maximumLineCount: 2
                }
                WordsText {
                    objectName: "agentsEmptyHint"
                    width: parent.width
                    visible: fits && text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    text: card.model ? card.model.emptyHint : ""
                    font: CardText.tracked(Theme.font.secondary)
                    color: Theme.palette.text3
                    maximumLineCount: 2
                }
            }

            Column {
                objectName: "agentsRows"
                visible: card.model !== null && !card.model.empty
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8

                Repeater {
                    model: card.model ? card.model.rows : []
                    delegate: AgentRow {}
                }

                Text {
                    objectName: "agentsOverflow"
                    visible: text !== ""
                    width: parent.width
                    text: card.model ? card.model.overflow : ""
                    font: CardText.tracked(Theme.font.caption)
                    color: Theme.palette.text3
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
