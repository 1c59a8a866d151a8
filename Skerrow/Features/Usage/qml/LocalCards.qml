import QtQuick
import Skerrow.Design

// The local estimate from the Claude Code transcripts: the five-hour block's card and the week's, side by side.
Item {
    id: cards

    // The page model's two local cards and words.
    property var cardList: []
    property var texts: ({})

    objectName: "localCards"

    LocalCard {
        objectName: "localBlock"
        width: (cards.width - 12) / 2
        height: cards.height
        cardData: cards.cardList.length > 0 ? cards.cardList[0] : ({})
        tokensWord: cards.texts.tokens !== undefined ? cards.texts.tokens : ""
        tokensHelp: cards.texts.tokensHelp !== undefined ? cards.texts.tokensHelp : ""
    }
    LocalCard {
        objectName: "localWeek"
        x: (cards.width + 12) / 2
        width: (cards.width - 12) / 2
        height: cards.height
        cardData: cards.cardList.length > 1 ? cards.cardList[1] : ({})
        tokensWord: cards.texts.tokens !== undefined ? cards.texts.tokens : ""
        tokensHelp: cards.texts.tokensHelp !== undefined ? cards.texts.tokensHelp : ""
    }
}
