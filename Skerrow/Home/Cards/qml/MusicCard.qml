import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The music card: the shown track in one of three faces by the card's size (a cover that plays and pauses; a
// strip with the transport; the full card with the scrub bar and the controls), the other player's switch and
// the next tracks on the card's back. Without a track, the empty card or the player's problem.
IslandCard {
    id: card

    property MusicCardModel model
    property bool showsQueue: false
    readonly property string face: model ? model.face(width, height) : "full"
    readonly property bool queueShown: model !== null && model.queueShown(showsQueue, width, height)
    readonly property ThemeAnimation settle: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.settle

    objectName: "musicCard"
    // The grid gives the card its size; its faces follow that size, so they cannot give it one.
    implicitWidth: 320
    implicitHeight: 160

    // Lyrics are looked up only while a full face can be seen; this card's wish is its own.
    LyricsClaim {
        lyrics: card.model ? card.model.lyrics : null
        active: card.visible && front.visible && card.face === "full"
    }

    Connections {
        target: card.model
        function onUpNextChanged() { if (card.model.upNext.length === 0) card.showsQueue = false }
    }

    // A turn about the vertical axis through the middle of an item, animated.
    component HalfTurn: Rotation {
        id: halfTurn
        property Item around
        property ThemeAnimation animation: Theme.motion.settle
        origin.x: around ? around.width / 2 : 0
        origin.y: around ? around.height / 2 : 0
        axis { x: 0; y: 1; z: 0 }
        Behavior on angle {
            NumberAnimation {
                duration: halfTurn.animation.duration
                easing: halfTurn.animation.easing
            }
        }
    }

    component Cover: Item {
        id: cover
        property real side
        property MusicCardModel model
        width: side
        height: side
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Theme.palette.cardStrong
            visible: !art.visible
            SymbolIcon {
                anchors.centerIn: parent
                name: "music.note"
                pointSize: Theme.font.stat.pixelSize
                color: Theme.palette.text3
            }
        }
        CoverArt {
            id: art
            objectName: "coverArt"
            anchors.fill: parent
            radius: 18
            visible: cover.model !== null && cover.model.hasArtwork
            image: cover.model ? cover.model.artwork : null
        }
        IslandHelp { text: cover.model ? cover.model.playerName : "" }
    }

    // Nothing playing: the quiet placeholder, or the player's problem with its button.
    EmptyState {
        objectName: "musicEmpty"
        anchors.fill: parent
        visible: card.model !== null && !card.model.hasTrack
        icon: "moon.stars"
        title: card.model ? card.model.problemTitle : ""
        message: card.model ? card.model.problemMessage : ""
        actionTitle: card.model ? card.model.problemAction : ""
        onActionTriggered: card.model.problemPressed()
    }

    // The face and the next tracks on its back: the card turns about its vertical axis to the back, and the back,
    // turned once more, reads the right way round. With reduced motion nothing turns: one side fades into the other.
    Item {
        id: turning
        objectName: "turningSide"
        anchors.fill: parent
        readonly property real turn: card.queueShown && !Theme.reduceMotion ? 180 : 0
        transform: HalfTurn { around: turning; animation: card.settle; angle: turning.turn }

        Item {
            id: front
            anchors.fill: parent
            visible: card.model !== null && card.model.hasTrack
            opacity: card.queueShown ? 0 : 1
            enabled: !card.queueShown
            Behavior on opacity { NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }
            transform: HalfTurn { around: turning; animation: card.settle; angle: turning.turn }

            // Tiny: the cover is the play and pause button.
            IslandButton {
                objectName: "tinyPlayPause"
                anchors.fill: parent
                visible: card.face === "tiny"
                Accessible.name: card.model ? card.model.playPauseLabel : ""
                contentItem: Item {
                    Cover {
                        anchors.centerIn: parent
                        model: card.model
                        side: Math.max(0, Math.min(card.width, card.height) - 24)
                    }
                }
                onClicked: card.model.playPause()
            }

            Row {
                objectName: "compactFace"
                visible: card.face === "compact"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Cover { anchors.verticalCenter: parent.verticalCenter; side: Math.max(0, card.height - 24); model: card.model }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: card.width - card.height - 24
                    spacing: 2
                    Text {
                        width: parent.width
                        text: card.model ? card.model.title : ""
                        font: Theme.font.rowTitleL
                        color: Theme.palette.text
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width
                        text: card.model ? card.model.subtitle : ""
                        font: CardText.tracked(Theme.font.secondary)
                        color: Theme.palette.text2
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    MusicControls { model: card.model; compact: true; width: parent.width }
                }
            }

            Row {
                objectName: "fullFace"
                visible: card.face === "full"
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 20
                // The cover steps aside where it would leave the text and the controls less than the small
                // transport's width.
                Cover {
                    id: fullCover
                    model: card.model
                    anchors.verticalCenter: parent.verticalCenter
                    side: Math.max(0, Math.min(card.height - 40, 128))
                    visible: card.width - 60 - side >= fullControls.smallTransportWidth
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, card.width - 40 - (fullCover.visible ? fullCover.width + 20 : 0))
                    spacing: 4
                    Text {
                        objectName: "musicTitle"
                        width: parent.width
                        text: card.model ? card.model.title : ""
                        font: Theme.font.largeTitle
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.round(Theme.font.largeTitle.pixelSize * 0.8)
                        color: Theme.palette.text
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        IslandHelp { text: parent.text }
                    }
                    Text {
                        width: parent.width
                        text: card.model ? card.model.artist : ""
                        font: Theme.font.subtitle
                        color: Theme.palette.text2
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width
                        visible: text.length > 0 && !lyricsView.visible
                        text: card.model ? card.model.album : ""
                        font: CardText.tracked(Theme.font.secondary)
                        color: Theme.palette.text3
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    LyricsView {
                        id: lyricsView
                        width: parent.width
                        visible: model !== null && model.hasLines
                        model: card.model ? card.model.lyrics : null
                        position: card.model ? card.model.position : 0
                        playing: card.model !== null && card.model.playing
                    }
                    ScrubBar { model: card.model; width: parent.width }
                    // The visualizer's question takes the control row's place until it is answered.
                    AudioAsk {
                        id: audioAsk
                        width: parent.width
                        visible: card.model !== null && card.model.asksAudio && !Theme.reduceMotion
                        model: card.model
                    }
                    MusicControls {
                        id: fullControls
                        model: card.model
                        width: parent.width
                        visible: !audioAsk.visible
                    }
                }
            }
        }

        // The back: the next tracks.
        Column {
            objectName: "upNextSide"
            x: 20
            y: 20
            width: card.width - 40
            spacing: 8
            visible: opacity > 0
            opacity: card.queueShown ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: card.settle.duration; easing: card.settle.easing } }
            transform: Rotation {
                origin.x: turning.width / 2 - 20
                origin.y: turning.height / 2 - 20
                axis { x: 0; y: 1; z: 0 }
                angle: Theme.reduceMotion ? 0 : 180
            }
            Text {
                text: card.model ? card.model.label("A seguir").toUpperCase() : ""
                font.family: Theme.font.secondary.family
                font.pixelSize: Theme.font.secondary.pixelSize
                font.letterSpacing: 1
                color: Theme.palette.text3
                textFormat: Text.PlainText
            }
            Repeater {
                model: card.queueShown ? card.model.upNext : []
                delegate: Column {
                    required property var modelData
                    required property int index
                    readonly property string title: modelData.title
                    objectName: "upNextTrack_" + index
                    width: parent ? parent.width : 0
                    spacing: 1
                    Text {
                        width: parent.width
                        text: parent.title
                        font: Theme.font.rowTitleL
                        color: Theme.palette.text
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width
                        text: parent.modelData.artist
                        font: CardText.tracked(Theme.font.secondary)
                        color: Theme.palette.text2
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    // The corner buttons stay outside the turning side.
    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        visible: card.model !== null && card.model.hasTrack
        IslandButton {
            objectName: "switchPlayer"
            visible: card.model !== null && card.model.alternativeName.length > 0 && !card.queueShown && card.width >= 160
            implicitWidth: 28
            implicitHeight: 28
            Accessible.name: card.model ? card.model.label("Trocar tocador") : ""
            Accessible.description: card.model ? card.model.alternativeName : ""
            contentItem: SymbolIcon { name: "arrow.left.arrow.right"; pointSize: 12; color: Theme.palette.text2 }
            onClicked: card.model.switchSource()
            IslandHelp { text: card.model ? card.model.switchHelp : "" }
        }
        IslandButton {
            objectName: "upNextButton"
            visible: card.model !== null && card.width >= 160 && card.height >= 130 && card.model.upNext.length > 0
            implicitWidth: 28
            implicitHeight: 28
            readonly property string label: card.model ? card.model.label(card.queueShown ? "Voltar à faixa" : "A seguir") : ""
            Accessible.name: label
            contentItem: SymbolIcon { name: card.queueShown ? "music.note" : "list.bullet"; pointSize: 12; color: Theme.palette.text2 }
            onClicked: card.showsQueue = !card.showsQueue
            IslandHelp { text: parent.label }
        }
    }
}
