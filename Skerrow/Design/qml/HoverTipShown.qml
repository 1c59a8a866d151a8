import QtQuick
import QtQuick.Controls.Basic

// What a HoverTip makes at its first show: the tip, over the HoverTip's own area, up while the HoverTip shows.
Item {
    property string text: ""

    ToolTip.visible: visible
    ToolTip.text: text
    ToolTip.delay: 600
}
