import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// One provider on the usage card: its line and its bar.
Column {
    id: row

    // A row of the card's model: name, text, value, fill (0 to 1) and minimum (the thinnest bar).
    required property var modelData

    spacing: 4

    Text {
        width: row.width
        text: row.modelData.text
        font: CardText.tracked(Theme.font.secondary)
        color: Theme.palette.text
        elide: Text.ElideRight
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(Theme.font.secondary.pixelSize * 0.8)
        textFormat: Text.PlainText
    }
    Rectangle {
        width: row.width
        height: 4
        radius: 2
        color: Theme.palette.cardStrong
        Rectangle {
            objectName: "usageBar"
            width: Math.max(row.modelData.fill * parent.width, row.modelData.minimum)
            height: 4
            radius: 2
            color: Theme.palette.accent2
        }
    }
}
