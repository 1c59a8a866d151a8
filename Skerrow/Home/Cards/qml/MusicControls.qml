import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The music card's control row: the toggles, the transport, the output chip and the volume, the toggles and then
// the chip and the volume giving way as the card narrows; the transport always stays. Compact, only the transport.
Item {
    id: controls

    property MusicCardModel model
    property bool compact: false
    readonly property real transportWidth: compact ? 28 + 32 + 28 + 8 : 40 * 3 + 40
    // From the count, not the row: the row's own width goes to nothing while it is hidden.
    readonly property int toggleCount: model ? model.toggles.length : 0
    readonly property real togglesWidth: toggleCount > 0 ? toggleCount * 32 - 4 : 0
    // Neither from a row: a hidden row's width goes to nothing too.
    readonly property real volumeWidth: (volumeLoader.item ? volumeLoader.implicitWidth : 0)
                                        + (chip.implicitWidth > 0 ? chip.implicitWidth + 4 : 0)
    // The first arrangement that fits: everything, then without the toggles, then the transport alone.
    readonly property int arrangement: compact ? 3
        : togglesWidth + transportWidth + volumeWidth + 24 <= width ? 1
        : transportWidth + volumeWidth + 8 <= width ? 2 : 3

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
        x: controls.compact ? 0 : controls.arrangement === 1 ? Math.max(toggles.width + 4, (controls.width - width) / 2)
                                                                  : Math.max(0, (controls.width - width - controls.volumeWidth) / 2)
        spacing: controls.compact ? 4 : 20
        ControlButton {
            objectName: controls.compact ? "" : "previousButton"
            symbol: "backward"
            pointSize: controls.compact ? 13 : 17
            frameWidth: controls.compact ? 28 : 40
            label: controls.model ? controls.model.label("Faixa anterior") : ""
            onClicked: controls.model.previous()
        }
        ControlButton {
            objectName: controls.compact ? "compactPlayPause" : "playPauseButton"
            symbol: controls.model && controls.model.playing ? "pause" : "play"
            pointSize: controls.compact ? 17 : 24
            frameWidth: controls.compact ? 32 : 40
            label: controls.model ? controls.model.playPauseLabel : ""
            onClicked: controls.model.playPause()
        }
        ControlButton {
            objectName: controls.compact ? "" : "nextButton"
            symbol: "forward"
            pointSize: controls.compact ? 13 : 17
            frameWidth: controls.compact ? 28 : 40
            label: controls.model ? controls.model.label("Próxima faixa") : ""
            onClicked: controls.model.next()
        }
    }

    AudioOutputChip {
        id: chip
        anchors.right: volumeLoader.left
        anchors.rightMargin: volumeLoader.item ? 4 : 0
        anchors.verticalCenter: parent.verticalCenter
        visible: shown && controls.arrangement !== 3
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
