import QtQuick
import Skerrow.Design
import Skerrow.Island

// The strip under Home, Agenda, Tray and Sessions: the playing track's mini controls, the plan-usage rings and,
// on the right, the chip that leads to the tray.
Item {
    id: footer

    property IslandSurface model: null
    readonly property string tab: model ? model.tab : "home"
    readonly property var playing: model ? model.nowPlaying : null
    // The island model reports no player problem to the footer.
    readonly property int music: model ? IslandChrome.musicPart(tab, !!playing, model.musicInHome, false)
                                     : IslandChrome.NoMusic
    readonly property var rings: model ? IslandChrome.rings(model.usageGlance) : []
    readonly property bool trayChip: model ? IslandChrome.showsTrayChip(tab, model.trayEnabled, model.dropTargeted,
                                                                         model.trayCount)
                                           : false

    implicitHeight: 32

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        Row {
            objectName: "miniPlayer"
            visible: footer.music === IslandChrome.MiniPlayer
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                radius: 5
                color: Theme.palette.cardStrong
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 180)
                text: footer.playing ? footer.playing.title + " · " + footer.playing.artist : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font.secondary
                color: Theme.palette.text2
            }
            IslandButton {
                id: playButton
                objectName: "playPause"
                readonly property chromeLook look: IslandChrome.playButton(footer.playing ? footer.playing.playing : false)
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                Accessible.name: look.label
                contentItem: Item {
                    implicitWidth: 28
                    implicitHeight: 28
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 11
                        height: 11
                        name: playButton.look.symbol
                        pointSize: Theme.font.micro.pixelSize
                        color: Theme.palette.text
                    }
                }
                IslandHelp { text: playButton.look.label }
                onClicked: footer.model.playPause()
            }
        }

        Repeater {
            model: footer.rings
            delegate: Item {
                id: ring
                required property footerRing modelData
                objectName: "ring-" + modelData.title
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: ringRow.implicitWidth
                height: ringRow.implicitHeight
                Accessible.role: Accessible.ProgressBar
                Accessible.name: modelData.accessibleName
                Accessible.description: modelData.accessibleValue

                Row {
                    id: ringRow
                    spacing: 8
                    UsageGauge {
                        anchors.verticalCenter: parent.verticalCenter
                        arc: ring.modelData.arc
                        hasValue: ring.modelData.hasValue
                    }
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            text: ring.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.font.secondary
                            color: Theme.palette.text2
                        }
                        Text {
                            visible: ring.modelData.hasValue
                            text: ring.modelData.valueText
                            textFormat: Text.PlainText
                            font: Theme.font.secondary
                            color: Theme.palette.text
                        }
                    }
                }
                IslandHelp { text: ring.modelData.title }
            }
        }
    }

    IslandButton {
        id: chip
        objectName: "trayChip"
        visible: footer.trayChip
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool targeted: footer.model ? footer.model.dropTargeted : false
        readonly property color tint: targeted ? Theme.palette.accent : Theme.palette.text3
        Accessible.description: IslandChrome.text("Abre a aba Bandeja")
        implicitHeight: 28
        background: Rectangle {
            radius: height / 2
            color: chip.targeted ? Qt.rgba(Theme.palette.accent.r, Theme.palette.accent.g, Theme.palette.accent.b, 0.08)
                                 : "transparent"
        }
        contentItem: Row {
            leftPadding: 12
            rightPadding: 12
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 11
                height: 11
                name: "arrow.down.to.line"
                pointSize: Theme.font.caption.pixelSize
                color: chip.tint
            }
            Text {
                objectName: "trayChipText"
                anchors.verticalCenter: parent.verticalCenter
                text: footer.model ? IslandChrome.trayChipText(chip.targeted, footer.model.trayCount) : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font.secondary
                color: chip.tint
            }
        }
        IslandHelp { text: IslandChrome.text("Abre a bandeja") }
        onClicked: footer.model.selectTab("tray")
    }
}
