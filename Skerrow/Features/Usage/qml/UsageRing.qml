import QtQuick
import QtQuick.Shapes
import Skerrow.Design

// One ring of the Usage tab: a 110-point circle filled to the window's use, red with a badge over the limit,
// the figure in its middle, and beside it the title and when the window renews.
Row {
    id: ring

    // The page model's ring: title, figure, hasFill, fill, over, renewal, label.
    property var ringData: ({})
    property color tint: Theme.palette.accent2
    // The width the title and the renewal may take beside the circle.
    property real textRoom: 200
    readonly property bool hasFill: ringData.hasFill === true
    readonly property color arcColour: ringData.over === true ? Theme.palette.danger : tint

    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: ringData.label !== undefined ? ringData.label : ""

    Item {
        width: 110
        height: 110
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true

        Shape {
            anchors.fill: parent
            ShapePath {
                strokeColor: Theme.palette.track
                strokeWidth: 8
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                PathAngleArc { centerX: 55; centerY: 55; radiusX: 51; radiusY: 51; startAngle: 0; sweepAngle: 360 }
            }
        }
        Shape {
            objectName: "ringArc"
            anchors.fill: parent
            visible: ring.hasFill && ring.ringData.fill > 0
            ShapePath {
                strokeColor: ring.arcColour
                strokeWidth: 8
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                // From the top, clockwise.
                PathAngleArc {
                    centerX: 55; centerY: 55; radiusX: 51; radiusY: 51
                    startAngle: -90
                    sweepAngle: 360 * Math.max(0, ring.hasFill ? ring.ringData.fill : 0)
                }
            }
        }
        Rectangle {
            objectName: "ringBadge"
            visible: ring.ringData.over === true
            x: 55 - 8
            y: -8
            width: 16
            height: 16
            radius: 8
            color: Theme.palette.danger
            border.width: 2
            border.color: Theme.palette.surface
            Accessible.ignored: true
            SymbolIcon {
                anchors.centerIn: parent
                name: "exclamationmark"
                pointSize: Theme.font.badge.pixelSize
                color: Theme.palette.onTile
            }
        }
        // The figure keeps one line, shrinking to 0.6 of its size before it would be cut.
        Row {
            id: figure
            anchors.centerIn: parent
            spacing: 1
            scale: Math.max(0.6, Math.min(1, (110 - 16) / Math.max(1, implicitWidth)))
            Text {
                id: value
                objectName: "ringFigure"
                text: ring.ringData.figure !== undefined ? ring.ringData.figure : "—"
                font.family: Theme.font.ringValue.family
                font.pixelSize: Theme.font.ringValue.pixelSize
                font.weight: Theme.font.ringValue.weight
                font.letterSpacing: -0.5
                color: Theme.palette.text
                textFormat: Text.PlainText
            }
            Text {
                anchors.baseline: value.baseline
                visible: ring.hasFill
                text: "%"
                font: Theme.font.ringUnit
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
        }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Accessible.ignored: true
        Text {
            objectName: "ringTitle"
            width: Math.max(0, Math.min(implicitWidth, ring.textRoom))
            elide: Text.ElideRight
            text: ring.ringData.title !== undefined ? ring.ringData.title : ""
            font: Theme.font.title
            color: Theme.palette.text
            textFormat: Text.PlainText
        }
        // One line, shrinking to 0.8 of its size before it is cut.
        Text {
            objectName: "ringRenewal"
            visible: text.length > 0
            width: Math.max(0, Math.min(natural.advanceWidth + 1, ring.textRoom))
            text: ring.ringData.renewal !== undefined ? ring.ringData.renewal : ""
            font.family: Theme.font.secondary.family
            font.pixelSize: Theme.font.secondary.pixelSize
            font.weight: Theme.font.secondary.weight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(Theme.font.secondary.pixelSize * 0.8)
            color: Theme.palette.text2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            TextMetrics {
                id: natural
                font: Theme.font.secondary
                text: ring.ringData.renewal !== undefined ? ring.ringData.renewal : ""
            }
        }
    }
}
