import QtQuick
import Skerrow.Design
import Skerrow.Island

// The season's task banner: the header in large black italics glowing, a thin line in the look's colour and the
// project with the turn's duration. It has no background: the island's sky shows through.
Item {
    id: root

    property cardFace card
    readonly property color line: Theme.season === "christmas" ? Theme.palette.xmasGold : Theme.palette.viceCyan

    clip: true

    Column {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 8
        spacing: 2

        Item {
            width: parent.width
            height: title.height
            Text {
                id: glow
                anchors.centerIn: title
                width: title.width
                text: title.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: title.font
                fontSizeMode: title.fontSizeMode
                minimumPixelSize: title.minimumPixelSize
                elide: title.elide
                color: "transparent"
                style: Text.Outline
                styleColor: Theme.palette.seasonBannerGlow
                opacity: 0.6
            }
            Text {
                id: title
                objectName: "bannerTitle"
                width: parent.width
                text: root.card.header
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 1
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 18
                color: Theme.palette.text
                font.family: Theme.font.title.family
                font.pixelSize: 36
                font.weight: Font.Black
                font.italic: true
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: root.line
        }
        Text {
            objectName: "bannerBody"
            visible: text !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.card.body
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.line
            font: Theme.font.secondary
        }
    }
}
