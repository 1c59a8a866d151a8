import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The music card's control row: the toggles, the transport, the output chip and the volume, the toggles and then
// the chip and the volume giving way as the card narrows; the transport always stays, in its small sizes where the
// row is narrower than its large ones. Compact, only the transport.
Item {
    id: controls

    property MusicCardModel model
    property bool compact: false
    // The transport in its small sizes: on the compact face, and on a full face too narrow for the large ones.
    readonly property real smallTransportWidth: 28 + 32 + 28 + 8
    readonly property bool small: compact || width < 40 * 3 + 40
    readonly property real transportWidth: small ? smallTransportWidth : 40 * 3 + 40
    // From the count, not the row: the row's own width goes to nothing while it is hidden.
    readonly property int toggleCount: model ? model.toggles.length : 0
    readonly property real togglesWidth: toggleCount > 0 ? toggleCount * 32 - 4 : 0
    // Neither from a row: a hidden row's width goes to nothing too. The volume's slider shows only under the
    // pointer, so the arrangement is chosen with the room it takes then: showing it never moves the row, nor takes
    // the control from under the pointer. Where the chip and the open slider do not both fit, the chip gives the
    // slider its place while the slider shows.
    readonly property VolumeControl volume: volumeLoader.item as VolumeControl
    readonly property bool hasVolume: volume !== null
    readonly property real chipWidth: chip.implicitWidth
    readonly property real restWidth: chipWidth + (chipWidth > 0 && hasVolume ? 4 : 0) + (hasVolume ? volume.restWidth : 0)
    readonly property real roomWidth: Math.max(restWidth, hasVolume ? volume.openWidth : 0)
    readonly property bool sliderOpen: hasVolume && volume.implicitWidth > volume.restWidth
    // The first arrangement that fits: everything, then without the toggles, then the transport alone.
    readonly property int arrangement: compact ? 3
        : togglesWidth + transportWidth + roomWidth + 24 <= width ? 1
        : transportWidth + roomWidth + 8 <= width ? 2 : 3
    // Where the transport starts: centred between what is left of it and the chip and volume at rest, and never
    // under the open slider.
    readonly property real leadingWidth: arrangement === 1 ? togglesWidth + 4 : 0
    readonly property real transportX: compact ? 0
        : arrangement === 3 ? Math.max(0, (width - transportWidth) / 2)
        : Math.max(leadingWidth, Math.min(leadingWidth + (width - leadingWidth - restWidth - transportWidth) / 2,
                                          width - roomWidth - 4 - transportWidth))

    objectName: "musicControls"
    implicitHeight: 36
    implicitWidth: transport.implicitWidth

    component ControlButton: IslandButton {
        id: button
        property string symbol
        property real pointSize: 17
        property real frameWidth: 40
        property string label
        implicitWidth: frameWidth
        implicitHeight: 36
        Accessible.name: label
        contentItem: SymbolIcon {
            name: button.symbol
            pointSize: button.pointSize
            color: Theme.palette.text
        }
        IslandHelp { text: button.label }
    }

    Row {
        id: toggles
        objectName: "musicToggles"
        anchors.verticalCenter: parent.verticalCenter
        visible: controls.arrangement === 1
        spacing: 4
        Repeater {
            model: controls.model && !controls.compact ? controls.model.toggles : []
            delegate: IslandButton {
                id: toggle
                required property var modelData
                required property int index
                objectName: "toggle_" + modelData.symbol
                implicitWidth: 28
                implicitHeight: 36
                Accessible.name: modelData.label
                Accessible.checked: modelData.on
                contentItem: SymbolIcon {
                    name: toggle.modelData.symbol
                    pointSize: 13
                    color: toggle.modelData.on ? Theme.palette.accent : Theme.palette.text2
                }
                onClicked: controls.model.toggle(index) // qmllint disable unqualified
                IslandHelp { text: toggle.modelData.label }
            }
        }
    }

    Row {
        id: transport
        objectName: "musicTransport"
        anchors.verticalCenter: parent.verticalCenter
        x: controls.transportX
        spacing: controls.small ? 4 : 20
        ControlButton {
            objectName: controls.compact ? "" : "previousButton"
            symbol: "backward"
            pointSize: controls.small ? 13 : 17
            frameWidth: controls.small ? 28 : 40
            label: controls.model ? controls.model.label("Faixa anterior") : ""
            onClicked: controls.model.previous()
        }
        ControlButton {
            objectName: controls.compact ? "compactPlayPause" : "playPauseButton"
            symbol: controls.model && controls.model.playing ? "pause" : "play"
            pointSize: controls.small ? 17 : 24
            frameWidth: controls.small ? 32 : 40
            label: controls.model ? controls.model.playPauseLabel : ""
            onClicked: controls.model.playPause()
        }
        ControlButton {
            objectName: controls.compact ? "" : "nextButton"
            symbol: "forward"
            pointSize: controls.small ? 13 : 17
            frameWidth: controls.small ? 28 : 40
            label: controls.model ? controls.model.label("Próxima faixa") : ""
            onClicked: controls.model.next()
        }
    }

    AudioOutputChip {
        id: chip
        anchors.right: volumeLoader.left
        anchors.rightMargin: controls.hasVolume ? 4 : 0
        anchors.verticalCenter: parent.verticalCenter
        // Beside the open slider only when both fit after the transport.
        visible: shown && controls.arrangement !== 3
                 && (!controls.sliderOpen
                     || controls.width - controls.volume.openWidth - 4 - controls.chipWidth
                        >= controls.transportX + controls.transportWidth + 4)
        model: controls.model && !controls.compact ? controls.model.outputs : null
    }

    Loader {
        id: volumeLoader
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        active: !controls.compact && controls.model !== null && controls.model.hasVolume
        visible: controls.arrangement !== 3
        sourceComponent: VolumeControl { model: controls.model } // qmllint disable unqualified
    }
}
