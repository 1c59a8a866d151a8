import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design

// A plain push button of a settings row.
Button {
    id: control

    padding: 6
    leftPadding: 12
    rightPadding: 12
    font: Theme.font.body
    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.enabled ? Theme.window.text : Theme.window.text3
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitHeight: 26
        radius: 6
        color: control.down ? Theme.window.controlDown : Theme.window.control
        border.color: control.visualFocus ? Theme.palette.accent : Theme.window.controlBorder
        opacity: control.enabled ? 1 : 0.5
    }
}
