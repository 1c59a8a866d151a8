import QtQuick
import Skerrow.Design
import Skerrow.RegionWatch

// One screen's picker: the screen dimmed, a hint at the top and a crosshair; a drag marks the region, Escape
// cancels.
Item {
    id: picker

    required property PickerScreen place

    property point start
    property point current
    property bool dragging: false
    readonly property rect dragged: Qt.rect(Math.min(start.x, current.x), Math.min(start.y, current.y),
                                            Math.abs(start.x - current.x), Math.abs(start.y - current.y))
    readonly property string hint: qsTr("Arraste sobre o trecho que quer vigiar. Esc cancela.")

    objectName: "regionPickerView"
    focus: true
    Keys.onEscapePressed: picker.place.cancel()
    Accessible.role: Accessible.Pane
    Accessible.name: hint

    PickerCanvas {
        objectName: "pickerCanvas"
        anchors.fill: parent
        backdrop: picker.place.backdrop
        scrim: Theme.palette.pickerScrim
        outline: Theme.palette.accent
        hole: picker.dragging ? picker.dragged : Qt.rect(0, 0, 0, 0)
    }

    Rectangle {
        objectName: "pickerHint"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        width: hintText.implicitWidth + 32
        height: hintText.implicitHeight + 16
        radius: height / 2
        color: Theme.palette.surface
        Text {
            id: hintText
            anchors.centerIn: parent
            text: picker.hint
            font: Theme.font.headline
            color: Theme.palette.text
            textFormat: Text.PlainText
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.CrossCursor
        onPressed: mouse => {
            picker.start = Qt.point(mouse.x, mouse.y)
            picker.current = picker.start
            picker.dragging = true
        }
        onPositionChanged: mouse => picker.current = Qt.point(mouse.x, mouse.y)
        onReleased: mouse => {
            picker.current = Qt.point(mouse.x, mouse.y)
            picker.dragging = false
            const spanned = picker.dragged
            picker.place.pick(spanned.x, spanned.y, spanned.width, spanned.height)
        }
    }
}
