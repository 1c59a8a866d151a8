import QtQuick
import QtQuick.Shapes
import Skerrow.Design
import Skerrow.Island

// The plan usage in the closed island: rings, one ring with its percentage, thin bars or bare numbers, each
// window in the colour of how close it is to its limit.
Item {
    id: root

    // The face's glance: its style, the windows shown and the highest of them.
    property usageGlanceFace glance
    readonly property string style: glance.style
    readonly property usageGlanceEntry first: glance.first
    readonly property usageGlanceEntry second: glance.second
    readonly property usageGlanceEntry highest: glance.highest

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
                visible: root.first.present
                fraction: root.first.fraction
                colour: Theme.palette.tones[root.first.tone]
            }
            Ring {
                visible: root.second.present
                fraction: root.second.fraction
                colour: Theme.palette.tones[root.second.tone]
            }
        }
        Row {
            id: percent
            objectName: "glancePercent"
            visible: root.style === "anelComPorcentagem" && root.highest.present
            spacing: 4
            Ring {
                anchors.verticalCenter: parent.verticalCenter
                fraction: root.highest.fraction
                colour: Theme.palette.tones[root.highest.tone]
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.highest.text + "%"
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
                visible: root.first.present
                fraction: root.first.fraction
                colour: Theme.palette.tones[root.first.tone]
            }
            Bar {
                visible: root.second.present
                fraction: root.second.fraction
                colour: Theme.palette.tones[root.second.tone]
            }
        }
        Row {
            id: numbers
            objectName: "glanceNumbers"
            visible: root.style === "numero"
            spacing: 4
            GlanceNumber {
                visible: root.first.present
                text: root.first.text
                color: Theme.palette.tones[root.first.tone]
            }
            Text {
                visible: root.second.present
                text: "·"
                color: Theme.palette.text3
                font: Theme.font.caption
            }
            GlanceNumber {
                visible: root.second.present
                text: root.second.text
                color: Theme.palette.tones[root.second.tone]
            }
        }
    }
}
