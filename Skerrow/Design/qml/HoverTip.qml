import QtQuick

// The tool tip of the item it fills, up while `shown` after the usual pause. Made at the first show and kept: the
// controls module its tip comes from loads then, not with each view that offers one (the closed island's first
// frame waited for it).
Loader {
    id: tip

    property bool shown: false
    property string text: ""

    active: false
    source: Qt.resolvedUrl("HoverTipShown.qml")
    onShownChanged: if (shown && text !== "") active = true

    Binding {
        target: tip.item
        property: "shown"
        value: tip.shown && tip.text !== ""
        when: tip.status === Loader.Ready
    }
    Binding {
        target: tip.item
        property: "text"
        value: tip.text
        when: tip.status === Loader.Ready
    }
}
