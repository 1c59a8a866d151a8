import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design

// A switch in the accent colour; its text speaks only to accessibility.
Switch {
    id: control

    padding: 0
    implicitWidth: 38
    implicitHeight: 22
    Accessible.name: text
    contentItem: Item {}
    indicator: Rectangle {
        x: 0
        y: (control.height - height) / 2
        implicitWidth: 38
        implicitHeight: 22
        radius: height / 2
        color: control.checked ? Theme.palette.accent : Theme.window.switchOff
        opacity: control.enabled ? 1 : 0.45
        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            y: 2
            width: 18
            height: 18
            radius: 9
            color: "#ffffff"
            Behavior on x {
                NumberAnimation { duration: Theme.motion.fast.duration }
            }
        }
    }
}
