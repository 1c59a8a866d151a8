import QtQuick
import Skerrow.Design

// A rounded outline, 1 point wide: solid in the accent colour while it invites a drop, else dashed 6 on, 4 off.
// Painted on a canvas: Qt Quick's software renderer draws a Shape even where a clipping list view has scrolled
// it out of sight.
Canvas {
    id: frame

    property real radius: 18
    property bool solid: false
    readonly property color stroke: solid ? Theme.palette.accent : Theme.palette.cardStrong

    onStrokeChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onPaint: {
        const context = getContext("2d")
        context.reset()
        context.strokeStyle = frame.stroke
        context.lineWidth = 1
        context.setLineDash(frame.solid ? [] : [6, 4])
        context.beginPath()
        context.roundedRect(0.5, 0.5, width - 1, height - 1, radius - 0.5, radius - 0.5)
        context.stroke()
    }
}
