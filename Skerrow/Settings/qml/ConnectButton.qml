import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design

// "Conectar" of a connection row: a capsule in the accent colour, grey while it cannot work.
Button {
    id: control

    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    font.family: Theme.font.secondary.family
    font.pixelSize: Theme.font.secondary.pixelSize
    font.weight: Font.DemiBold
    opacity: down ? 0.8 : 1

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.enabled ? Theme.palette.onAccent : Theme.window.text3
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: control.enabled ? Theme.palette.accent : Theme.window.tileOn
    }
}
