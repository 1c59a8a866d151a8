import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design

// A drop-down choice, at least as wide as its longest title; a stored value that is none of the choices shows no
// selection (index -1). It sits in a field of its own, so that it does not read as plain text on a light group.
ComboBox {
    id: control

    implicitContentWidthPolicy: ComboBox.WidestText
    implicitWidth: Math.max(200, implicitContentWidth + leftPadding + rightPadding)
    font: Theme.font.body
    displayText: currentIndex < 0 ? "" : currentText
    Accessible.name: displayText
    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 40
        radius: 6
        color: control.down ? Theme.window.controlDown : Theme.window.field
        border.color: control.visualFocus ? Theme.palette.accent : Theme.window.fieldBorder
        border.width: control.visualFocus ? 2 : 1
    }
}
