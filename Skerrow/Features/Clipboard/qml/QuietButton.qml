import QtQuick
import Skerrow.Design

// The preview's small button: a title and its symbol without a background, at least 28 points high. One that is
// not `available` is drawn faint, does nothing and shows its hint under the pointer.
IslandButton {
    id: quiet

    property string title
    property string symbol
    property string hint
    property bool available: true

    objectName: "quiet_" + title
    Accessible.name: title
    opacity: available ? 1 : 0.4
    contentItem: QuietFace {
        title: quiet.title
        symbol: quiet.symbol
    }
    IslandHelp {
        text: quiet.hint
        visible: quiet.hint !== ""
    }
}
