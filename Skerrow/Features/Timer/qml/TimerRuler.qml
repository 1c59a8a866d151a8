import QtQuick
import Skerrow.Design
import Skerrow.Timer

// The minutes scale: drag it sideways under the fixed needle to choose 1 to 120 minutes.
Item {
    id: ruler

    property TimerPageModel model: null
    property real step: 17
    readonly property int minutes: model ? model.draftMinutes : 1
    // The value when the current drag began; -1 outside a drag.
    property int dragStart: -1

    objectName: "timerRuler"
    implicitHeight: 64
    height: 64
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Minutos do timer")
    Accessible.description: model ? model.durationLabel(minutes) : ""
    Accessible.onIncreaseAction: if (model) model.adjustDraft(1)
    Accessible.onDecreaseAction: if (model) model.adjustDraft(-1)

    Repeater {
        model: ruler.model ? ruler.model.rulerMarks(ruler.width, ruler.step, ruler.minutes) : []
        Item {
            id: mark
            required property var modelData
            readonly property bool current: modelData.value === ruler.minutes
            x: modelData.x
            // The outer 12 % on each side fade out.
            opacity: Math.max(0, Math.min(1, Math.min(x, ruler.width - x) / (0.12 * ruler.width))) // qmllint disable unqualified
            Rectangle {
                x: mark.modelData.major ? -1 : -0.5
                y: mark.modelData.major ? 26 : 32
                width: mark.modelData.major ? 2 : 1
                height: mark.modelData.major ? 20 : 12
                color: mark.modelData.major ? Theme.palette.text2 : Theme.palette.text3
            }
            Text {
                visible: mark.modelData.major
                x: -width / 2
                y: 10 - height / 2
                text: mark.modelData.value
                font.family: Theme.font.secondary.family
                font.pixelSize: Theme.font.secondary.pixelSize
                font.weight: mark.current ? Font.Bold : Font.Medium
                color: mark.current ? Theme.palette.text : Theme.palette.text3
                textFormat: Text.PlainText
            }
        }
    }
    // The needle and its foot.
    Rectangle {
        x: ruler.width / 2 - 1.5
        y: 22
        width: 3
        height: 30
        radius: 2
        color: Theme.palette.text
    }
    Canvas {
        x: ruler.width / 2 - 6
        y: 52
        width: 12
        height: 10
        onPaint: {
            const context = getContext("2d")
            context.fillStyle = Theme.palette.text
            context.beginPath()
            context.moveTo(6, 0)
            context.lineTo(0, 10)
            context.lineTo(12, 10)
            context.closePath()
            context.fill()
        }
    }

    DragHandler {
        id: drag
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        dragThreshold: 2
        onTranslationChanged: {
            if (!active || !ruler.model) return
            if (ruler.dragStart < 0) ruler.dragStart = ruler.minutes
            ruler.model.draftMinutes = ruler.model.rulerMinutes(ruler.dragStart, translation.x, ruler.step)
        }
        onActiveChanged: if (!active) ruler.dragStart = -1
    }
    IslandHelp { text: qsTr("Arraste para os lados para escolher os minutos") }
}
