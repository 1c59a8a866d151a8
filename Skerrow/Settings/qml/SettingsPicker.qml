import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design

// A drop-down choice, at least as wide as its longest title; a stored value that is none of the choices shows no
// selection (index -1).
ComboBox {
    id: control

    implicitContentWidthPolicy: ComboBox.WidestText
    implicitWidth: Math.max(200, implicitContentWidth + leftPadding + rightPadding)
    font: Theme.font.body
    displayText: currentIndex < 0 ? "" : currentText
    Accessible.name: displayText
}
