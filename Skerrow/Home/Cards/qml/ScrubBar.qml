import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The track's position bar: thin at rest, thick with a knob under the pointer. A click or a drag seeks once, on
// release, and the dragged place stays shown for 1.2 s.
Item {
    id: bar

    property MusicCardModel model
    property bool showsTimes: true
    // The fraction of the current or the last drag, shown instead of the reported place.
    property real dragFraction: -1
    readonly property real duration: model ? model.duration : 0
    readonly property real shown: dragFraction >= 0 ? dragFraction
        : duration > 0 ? Math.max(0, Math.min(1, model.position / duration)) || 0 : 0
    readonly property bool active: hover.hovered || dragFraction >= 0
    readonly property real edge: model ? model.knobEdge(shown, area.width, 14) : 0
    readonly property ThemeAnimation look: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.hover

    objectName: "scrubBar"
    implicitHeight: area.height + (showsTimes ? times.height : 0)

    Accessible.role: Accessible.Slider
    Accessible.name: bar.model ? bar.model.label("Posição da faixa") : ""
    // Ten seconds a step, the reported place (not a dragged one) as the start.
    Accessible.onIncreaseAction: if (bar.model) bar.model.step(10)
    Accessible.onDecreaseAction: if (bar.model) bar.model.step(-10)

    HoverHandler { id: hover }

    Item {
        id: area
        width: bar.width
        height: 20

        Rectangle {
            id: track
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: bar.active ? 8 : 3
            radius: height / 2
            color: Theme.palette.cardStrong
            Behavior on height { NumberAnimation { duration: bar.look.duration; easing: bar.look.easing } }

            Rectangle {
                objectName: "scrubPlayed"
                width: bar.edge
                height: parent.height
                radius: height / 2
                color: Theme.palette.text
            }
        }

        Rectangle {
            objectName: "scrubKnob"
            width: 14
            height: 14
            radius: 7
            x: bar.edge - 7
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.palette.scrubKnob
            opacity: bar.active ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: bar.look.duration; easing: bar.look.easing } }
        }

        MouseArea {
            objectName: "scrubArea"
            anchors.fill: parent
            enabled: bar.duration > 0
            preventStealing: true
            onPressed: (mouse) => { bar.dragFraction = bar.model.fractionAt(mouse.x, width); reset.stop() }
            onPositionChanged: (mouse) => { if (pressed) bar.dragFraction = bar.model.fractionAt(mouse.x, width) }
            onReleased: (mouse) => {
                const fraction = bar.model.fractionAt(mouse.x, width)
                bar.dragFraction = fraction
                bar.model.seekTo(fraction)
                reset.restart()
            }
        }

        IslandHelp {
            text: bar.duration > 0 && bar.model
                ? bar.model.timeText(bar.shown * bar.duration) + " / " + bar.model.timeText(bar.duration) : ""
        }
    }

    // The release's reset: a newer drag restarts it, so only the last one clears the dragged place.
    Timer {
        id: reset
        interval: 1200
        onTriggered: bar.dragFraction = -1
    }

    Item {
        id: times
        visible: bar.showsTimes
        y: area.height
        width: bar.width
        height: elapsed.implicitHeight

        Text {
            id: elapsed
            objectName: "scrubElapsed"
            text: bar.model ? bar.model.timeText(bar.shown * bar.duration) : ""
            font: Theme.font.caption
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
        Text {
            objectName: "scrubRemaining"
            anchors.right: parent.right
            visible: bar.duration > 0
            text: bar.model ? bar.model.remainingText(bar.shown * bar.duration, bar.duration) : ""
            font: Theme.font.caption
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
    }
}
