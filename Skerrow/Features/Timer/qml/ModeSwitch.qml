import QtQuick
import Skerrow.Design
import Skerrow.Timer

// Countdown or stopwatch.
Rectangle {
    id: modeSwitch

    property TimerPageModel model: null

    implicitWidth: buttons.implicitWidth + 8
    implicitHeight: buttons.implicitHeight + 8
    radius: height / 2
    color: Theme.palette.card

    Row {
        id: buttons
        anchors.centerIn: parent
        spacing: 4
        Repeater {
            model: [{ mode: "timer", label: qsTr("Timer") }, { mode: "stopwatch", label: qsTr("Cronômetro") }]
            Chip {
                required property var modelData
                objectName: "mode_" + modelData.mode
                label: modelData.label
                chosen: modeSwitch.model !== null && modeSwitch.model.mode === modelData.mode // qmllint disable unqualified
                chipHeight: 22
                sidePadding: 12
                labelFont: Theme.font.caption
                idleFill: "transparent"
                onClicked: if (modeSwitch.model) modeSwitch.model.mode = modelData.mode // qmllint disable unqualified
            }
        }
    }
}
