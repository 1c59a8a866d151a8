import QtQuick
import Skerrow.Design

// A capsule button of the watch card: headline text, 16 points each side, at least 32 points high.
IslandButton {
    id: button

    property string title
    property bool prominent: false

    contentItem: Text {
        text: button.title
        leftPadding: 16
        rightPadding: 16
        topPadding: Math.max(0, (32 - contentHeight) / 2)
        bottomPadding: topPadding
        font: Theme.font.headline
        color: button.prominent ? Theme.palette.onAccent : Theme.palette.text
        textFormat: Text.PlainText
    }
    background: Rectangle {
        radius: height / 2
        color: button.prominent ? Theme.palette.accent : Theme.palette.cardStrong
    }
}
