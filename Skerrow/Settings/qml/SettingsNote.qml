import QtQuick
import Skerrow.Design

// A line of explanation in a settings group, in the help text's look.
Text {
    topPadding: 8
    bottomPadding: 8
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: Theme.font.caption
    color: Theme.window.text2
}
