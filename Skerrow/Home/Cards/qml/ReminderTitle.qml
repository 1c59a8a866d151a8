import QtQuick
import Skerrow.Design

// A reminder's title as typed, on at most two lines; struck through and dimmed while it leaves.
Text {
    id: title

    // The row's map: title and leaving.
    property var entry: ({})

    text: entry.title !== undefined ? entry.title : ""
    font.family: Theme.font.body.family
    font.pixelSize: Theme.font.body.pixelSize
    font.strikeout: entry.leaving === true
    color: entry.leaving === true ? Theme.palette.text3 : Theme.palette.text
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight
    textFormat: Text.PlainText
}
