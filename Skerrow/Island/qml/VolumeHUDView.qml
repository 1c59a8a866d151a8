import QtQuick
import Skerrow.Design

// The output volume after a change: the speaker symbol and a short level bar. When the speaker changes, the old
// glyph shrinks away and the new one grows in its place; under reduced motion they only cross-fade.
Row {
    id: root

    property string symbol: "speaker.wave.2.fill"
    // 0...1.
    property real level: 0

    spacing: 4

    // The glyph the new one replaces, and the one before the latest change.
    property string replaced: ""
    property string last: ""
    Component.onCompleted: last = symbol
    onSymbolChanged: {
        if (visible && last !== "" && last !== symbol) {
            replaced = last
            replace.restart()
        }
        last = symbol
    }

    Item {
        width: 16
        height: glyph.height
        anchors.verticalCenter: parent.verticalCenter

        SymbolIcon {
            id: outgoing
            objectName: "volumeReplacedSymbol"
            anchors.centerIn: parent
            visible: replace.running
            name: root.replaced
            color: Theme.palette.text
            pointSize: Theme.font.caption.pixelSize
        }
        SymbolIcon {
            id: glyph
            objectName: "volumeSymbol"
            anchors.centerIn: parent
            name: root.symbol
            color: Theme.palette.text
            pointSize: Theme.font.caption.pixelSize
        }
    }

    readonly property real smallest: Theme.reduceMotion ? 1 : 0.5
    ParallelAnimation {
        id: replace
        readonly property int half: Theme.reduceMotion ? Theme.motion.reduced.duration : Theme.motion.fast.duration
        onStopped: { outgoing.scale = 1; outgoing.opacity = 1; glyph.scale = 1; glyph.opacity = 1 }
        NumberAnimation { target: outgoing; property: "scale"; from: 1; to: root.smallest; duration: replace.half; easing.type: Easing.InQuad }
        NumberAnimation { target: outgoing; property: "opacity"; from: 1; to: 0; duration: replace.half; easing.type: Easing.InQuad }
        SequentialAnimation {
            PropertyAction { target: glyph; property: "opacity"; value: 0 }
            PauseAnimation { duration: Theme.reduceMotion ? 0 : replace.half / 2 }
            ParallelAnimation {
                NumberAnimation { target: glyph; property: "scale"; from: root.smallest; to: 1; duration: replace.half; easing.type: Easing.OutBack }
                NumberAnimation { target: glyph; property: "opacity"; from: 0; to: 1; duration: replace.half; easing.type: Easing.OutQuad }
            }
        }
    }

    Item {
        width: 26
        height: 4
        anchors.verticalCenter: parent.verticalCenter
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Qt.rgba(Theme.palette.text.r, Theme.palette.text.g, Theme.palette.text.b, 0.18)
        }
        Rectangle {
            objectName: "volumeFill"
            width: root.level * 26
            height: 4
            radius: 2
            color: Theme.palette.text
            Behavior on width {
                NumberAnimation { duration: Theme.reduceMotion ? 0 : 120; easing.type: Easing.OutQuad }
            }
        }
    }
}
