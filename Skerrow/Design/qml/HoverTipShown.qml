import QtQuick
import QtQuick.Controls.Basic

// What a HoverTip makes at its first show: the tip, over the HoverTip's own area.
Item {
    property bool shown: false
    property string text: ""

    ToolTip.visible: shown
    ToolTip.text: text
    ToolTip.delay: 600
}
