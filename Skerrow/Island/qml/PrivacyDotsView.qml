import QtQuick
import Skerrow.Design

// Which of microphone and camera is in use: a coloured dot with its symbol for each, microphone first.
Row {
    id: root

    property bool mic: false
    property bool camera: false

    spacing: 8

    component Dot: Row {
        property color colour: "transparent"
        property string symbol: ""
        spacing: 4
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: parent.colour
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.symbol
            color: Theme.palette.text2
            pointSize: Theme.font.badge.pixelSize
        }
    }

    Dot { objectName: "micDot"; visible: root.mic; colour: Theme.palette.micDot; symbol: "mic.fill" }
    Dot { objectName: "cameraDot"; visible: root.camera; colour: Theme.palette.cameraDot; symbol: "video.fill" }
}
