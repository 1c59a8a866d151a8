import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The player's own volume: a speaker and, under the pointer, a slider that sets the volume on release; the
// dragged value stays shown for 1.2 s.
Item {
    id: control

    property MusicCardModel model
    property int dragValue: -1
    readonly property int shownValue: dragValue >= 0 ? dragValue : (model ? model.volume : 0)
    readonly property bool expanded: hover.hovered || dragValue >= 0

    // The speaker alone, and the speaker beside the open slider.
    readonly property real restWidth: 16
    readonly property real openWidth: restWidth + 8 + 56

    objectName: "volumeControl"
    implicitWidth: slider.visible ? openWidth : restWidth
    implicitHeight: 36

    Accessible.role: Accessible.Slider
    Accessible.name: control.model ? control.model.label("Volume") : ""
    Accessible.onIncreaseAction: if (control.model) control.model.setVolume(control.model.volume + 10)
    Accessible.onDecreaseAction: if (control.model) control.model.setVolume(control.model.volume - 10)

    HoverHandler { id: hover }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: control.restWidth
            name: control.model ? control.model.volumeSymbol(control.shownValue) : ""
            pointSize: Theme.font.caption.pixelSize
            color: Theme.palette.text2
        }

        Item {
            id: slider
            objectName: "volumeSlider"
            anchors.verticalCenter: parent.verticalCenter
            width: control.openWidth - control.restWidth - 8
            height: 14
            visible: opacity > 0
            opacity: control.expanded ? 1 : 0
            Behavior on opacity {
                enabled: hover.hovered || control.dragValue >= 0
                NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing }
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 4
                radius: 2
                color: Theme.palette.surfaceHover
                Rectangle {
                    width: parent.width * control.shownValue / 100
                    height: parent.height
                    radius: 2
                    color: Theme.palette.text2
                }
            }

            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: (mouse) => { control.dragValue = control.model.volumeAt(mouse.x, width); reset.stop() }
                onPositionChanged: (mouse) => { if (pressed) control.dragValue = control.model.volumeAt(mouse.x, width) }
                onReleased: {
                    if (control.dragValue >= 0) control.model.setVolume(control.dragValue)
                    reset.restart()
                }
            }
        }
    }

    IslandHelp { text: "Volume: " + control.shownValue + "%" }

    Timer {
        id: reset
        interval: 1200
        onTriggered: control.dragValue = -1
    }
}
