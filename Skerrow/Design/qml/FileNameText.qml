import QtQuick
import Skerrow.Design

// A file name in the room its view gives it, in at most `maximumLineCount` lines: cut in the middle, its extension
// kept. Every view that shows a file name shows it through this, so all of them cut names alike. Names come from
// outside: plain text.
Text {
    property string name

    maximumLineCount: 1
    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
    textFormat: Text.PlainText
    text: FileNameFit.fit(name, font, width, maximumLineCount)
}
