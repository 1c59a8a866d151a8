import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design

// A choice of a few segments side by side; like the drop-down, index -1 marks none.
Row {
    id: control

    property var model: []
    property int currentIndex: -1

    signal activated(int index)

    spacing: 0

    Repeater {
        model: control.model
        // The segments read and tell the control, which lives outside them.
        // qmllint disable unqualified
        delegate: Button {
            id: segment

            required property int index
            required property string modelData
            readonly property bool chosen: segment.index === control.currentIndex

            objectName: "segment-" + segment.index
            padding: 4
            leftPadding: 10
            rightPadding: 10
            font: Theme.font.caption
            checkable: false
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData
            Accessible.checked: chosen
            contentItem: Text {
                text: segment.modelData
                textFormat: Text.PlainText
                font: segment.font
                color: segment.chosen ? Theme.palette.onAccent : Theme.window.text
                opacity: segment.enabled ? 1 : 0.5
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitHeight: 24
                radius: 6
                color: segment.chosen ? Theme.palette.accent : (segment.down ? Theme.window.controlDown : Theme.window.control)
                border.color: segment.visualFocus ? Theme.palette.accent : Theme.window.controlBorder
            }
            onClicked: control.activated(segment.index)
        }
    }
}
