import QtQuick
import QtQuick.Shapes
import Skerrow.Design

// The plan usage in the closed island: rings, one ring with its percentage, thin bars or bare numbers, each
// window in the colour of how close it is to its limit.
Item {
    id: root

    // The face's glance: `style` and `entries` (each kind, fraction, text, tone), and the `highest` entry.
    property var glance: ({})
    readonly property string style: glance.style !== undefined ? glance.style : "aneis"
    readonly property var entries: glance.entries !== undefined ? glance.entries : []
    readonly property var first: entries.length > 0 ? entries[0] : null
    readonly property var second: entries.length > 1 ? entries[1] : null
    readonly property var highest: glance.highest !== undefined ? glance.highest : null

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight
    Accessible.ignored: true

    component Ring: Item {
        id: ring
        property real fraction: 0
        property color colour: "white"
        width: 16
        height: 16
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: 2.6
                strokeColor: Qt.rgba(Theme.palette.text.r, Theme.palette.text.g, Theme.palette.text.b, 0.14)
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                PathAngleArc { centerX: 8; centerY: 8; radiusX: 6.7; radiusY: 6.7; startAngle: 0; sweepAngle: 360 }
            }
            ShapePath {
                strokeWidth: 2.6
                strokeColor: ring.colour
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                // From the top, clockwise; an empty window still shows a sliver.
                PathAngleArc {
                    centerX: 8; centerY: 8; radiusX: 6.7; radiusY: 6.7
                    startAngle: -90
                    sweepAngle: 360 * Math.max(Math.min(ring.fraction, 1), 0.02)
                }
            }
        }
    }
    component Bar: Item {
        id: bar
        property real fraction: 0
        property color colour: "white"
        width: 44
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Qt.rgba(Theme.palette.text.r, Theme.palette.text.g, Theme.palette.text.b, 0.14)
        }
        Rectangle {
            width: Math.max(bar.fraction * 44, 4)
            height: 4
            radius: 2
            color: bar.colour
        }
    }
    component GlanceNumber: Text {
        textFormat: Text.PlainText
        font.family: Theme.font.caption.family
        font.pixelSize: Theme.font.caption.pixelSize
        font.weight: Font.DemiBold
    }

    Item {
        id: layout
        implicitWidth: rings.visible ? rings.implicitWidth : percent.visible ? percent.implicitWidth
                     : bars.visible ? bars.implicitWidth : numbers.implicitWidth
        implicitHeight: bars.visible ? bars.implicitHeight : 16

        Row {
            id: rings
            objectName: "glanceRings"
            visible: root.style === "aneis"
            spacing: 8
            Ring {
                visible: root.first !== null
                fraction: root.first ? root.first.fraction : 0
                colour: root.first ? Theme.palette.tones[root.first.tone] : "transparent"
            }
            Ring {
                visible: root.second !== null
                fraction: root.second ? root.second.fraction : 0
                colour: root.second ? Theme.palette.tones[root.second.tone] : "transparent"
            }
        }
        Row {
            id: percent
            objectName: "glancePercent"
            visible: root.style === "anelComPorcentagem" && root.highest !== null
            spacing: 4
            Ring {
                anchors.verticalCenter: parent.verticalCenter
                fraction: root.highest ? root.highest.fraction : 0
                colour: root.highest ? Theme.palette.tones[root.highest.tone] : "transparent"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.highest ? root.highest.text + "%" : ""
                textFormat: Text.PlainText
                color: Theme.palette.text
                font: Theme.font.caption
            }
        }
        Column {
            id: bars
            objectName: "glanceBars"
            visible: root.style === "barras"
            spacing: 4
            Bar {
                visible: root.first !== null
                fraction: root.first ? root.first.fraction : 0
                colour: root.first ? Theme.palette.tones[root.first.tone] : "transparent"
            }
            Bar {
                visible: root.second !== null
                fraction: root.second ? root.second.fraction : 0
                colour: root.second ? Theme.palette.tones[root.second.tone] : "transparent"
            }
        }
        Row {
            id: numbers
            objectName: "glanceNumbers"
            visible: root.style === "numero"
            spacing: 4
            GlanceNumber {
                visible: root.first !== null
                text: root.first ? root.first.text : ""
                color: root.first ? Theme.palette.tones[root.first.tone] : "transparent"
            }
            Text {
                visible: root.second !== null
                text: "·"
                color: Theme.palette.text3
                font: Theme.font.caption
            }
            GlanceNumber {
                visible: root.second !== null
                text: root.second ? root.second.text : ""
                color: root.second ? Theme.palette.tones[root.second.tone] : "transparent"
            }
        }
    }
}
