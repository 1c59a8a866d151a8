import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The day summary card: a header and the day in a few sentences; the sparkle beside the title marks a text the
// on-device model wrote.
IslandCard {
    id: card

    property DaySummaryCardModel model

    objectName: "daySummaryCard"
    radius: 22
    clip: true
    // The grid gives the card its size.
    implicitWidth: 0
    implicitHeight: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: model ? model.accessibleText : ""

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        Row {
            spacing: 6
            SymbolIcon {
                objectName: "daySummarySparkle"
                visible: card.model !== null && card.model.generated
                anchors.verticalCenter: parent.verticalCenter
                name: "sparkles"
                pointSize: Theme.font.caption.pixelSize
                color: Theme.palette.accent
                Accessible.ignored: true
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Resumo do dia")
                font: Theme.font.caption
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
        }
        Text {
            objectName: "daySummaryText"
            width: parent.width
            height: parent.height - y
            text: card.model ? card.model.text : ""
            font: Theme.font.body
            color: Theme.palette.text
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
}
