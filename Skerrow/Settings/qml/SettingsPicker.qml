import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design

// A drop-down choice; a stored value that is none of the choices shows no selection (index -1).
ComboBox {
    id: control

    implicitWidth: 200
    font: Theme.font.body
    displayText: currentIndex < 0 ? "" : currentText
    Accessible.name: displayText
}
