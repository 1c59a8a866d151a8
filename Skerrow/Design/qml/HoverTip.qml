import QtQuick

// The tool tip of the item it fills, up while `shown` after the usual pause. Made at the first show and kept: the
// controls module its tip comes from loads then, not with each view that offers one (the closed island's first
// frame waited for it).
MadeWhenWanted {
    id: tip

    property bool shown: false
    property string text: ""

    wanted: shown && text !== ""
    source: Qt.resolvedUrl("HoverTipShown.qml")
    onLoaded: item.text = Qt.binding(() => tip.text)
}
