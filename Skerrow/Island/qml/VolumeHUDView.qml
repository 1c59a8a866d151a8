import QtQuick
import Skerrow.Design

// The output volume after a change: the speaker symbol and a short level bar.
Row {
    id: root

    property string symbol: "speaker.wave.2.fill"
    // 0...1.
    property real level: 0

    spacing: 4

    SymbolIcon {
        width: 16
        anchors.verticalCenter: parent.verticalCenter
        name: root.symbol
        color: Theme.palette.text
        pointSize: Theme.font.caption.pixelSize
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
