import QtQuick
import QtMultimedia
import Skerrow.Design
import Skerrow.Camera

// The camera mirror: the live picture with the shutter, the countdown and mirroring switches, or the screens
// that explain the mirror before access was asked and that say it was refused. Compact on Home.
Item {
    id: view

    property CameraService camera
    property bool compact: false
    readonly property string screen: !camera ? "explain"
                                             : camera.access === "granted" ? "live"
                                             : camera.access === "denied" ? "denied" : "explain"
    readonly property bool mirrored: camera ? camera.mirrored : true
    // Without a camera nothing is live and no photo can be taken: only that state and the way out show.
    readonly property bool hasCamera: camera !== null && camera.hasCamera
    property real flash: 0

    signal closeRequested()

    objectName: "mirrorView"

    // Leaving the mirror never fires a pending photo.
    onVisibleChanged: if (!visible && camera) camera.cancelCountdown()
    Component.onDestruction: if (camera) camera.cancelCountdown()

    Shortcut {
        sequence: "Escape"
        enabled: view.camera !== null && view.camera.countdown > 0
        onActivated: view.camera.cancelCountdown()
    }

    Connections {
        target: view.camera
        function onShot() {
            if (Theme.reduceMotion) return
            flashAnimation.restart()
        }
    }
    SequentialAnimation {
        id: flashAnimation
        NumberAnimation {
            target: view
            property: "flash"
            to: 0.8
            duration: Theme.motion.fast.duration
            easing: Theme.motion.fast.easing
        }
        PauseAnimation { duration: 100 }
        NumberAnimation {
            target: view
            property: "flash"
            to: 0
            duration: Theme.motion.fast.duration
            easing: Theme.motion.fast.easing
        }
    }

    component Pill: IslandButton {
        id: pill
        property string label
        property bool primary: false
        property real captionWidth: 0
        property real captionHeight: 0
        Accessible.name: label
        contentItem: Rectangle {
            implicitWidth: pill.captionWidth + 32
            implicitHeight: pill.captionHeight + 12
            radius: height / 2
            color: pill.primary ? Theme.palette.accent : Theme.palette.surfaceHover
            Text {
                anchors.centerIn: parent
                onImplicitWidthChanged: pill.captionWidth = implicitWidth
                onImplicitHeightChanged: pill.captionHeight = implicitHeight
                Component.onCompleted: {
                    pill.captionWidth = implicitWidth
                    pill.captionHeight = implicitHeight
                }
                text: pill.label
                font: Theme.font.captionBold
                color: pill.primary ? Theme.palette.onAccent : Theme.palette.text
            }
        }
    }

    component RoundControl: IslandButton {
        id: round
        property bool active: false
        property string label
        property string symbol
        property string caption
        Accessible.name: label
        contentItem: Rectangle {
            implicitWidth: 32
            implicitHeight: 32
            radius: 16
            color: Theme.palette.cameraControl
            border.width: 1
            border.color: Theme.palette.cameraControlStroke
            SymbolIcon {
                visible: round.caption === ""
                anchors.centerIn: parent
                name: round.symbol
                color: round.active ? Theme.palette.accent : Theme.palette.text
                pointSize: Theme.font.headline.pixelSize
            }
            Text {
                visible: round.caption !== ""
                anchors.centerIn: parent
                text: round.caption
                font: Theme.font.captionBold
                color: round.active ? Theme.palette.accent : Theme.palette.text
            }
        }
        IslandHelp { text: round.label }
    }

    component Notice: Column {
        id: notice
        property string symbol
        property string title
        property color titleColor: Theme.palette.text
        property string detail
        property string leftLabel
        property string rightLabel
        signal dismissed()
        signal confirmed()
        anchors.centerIn: parent
        width: Math.min(parent.width - 24, 420)
        spacing: 8
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: notice.symbol
            color: Theme.palette.text3
            pointSize: Theme.font.iconL.pixelSize
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: notice.title
            font: Theme.font.headline
            color: notice.titleColor
        }
        Text {
            visible: notice.detail !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: notice.detail
            font: Theme.font.caption
            color: Theme.palette.text2
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Pill {
                label: notice.leftLabel
                onClicked: notice.dismissed()
            }
            Pill {
                label: notice.rightLabel
                primary: true
                onClicked: notice.confirmed()
            }
        }
    }

    Notice {
        visible: view.screen === "explain"
        symbol: "video"
        title: qsTr("Veja como você aparece antes de uma chamada")
        detail: qsTr("A imagem fica só na ilha: nada é gravado. A câmera desliga ao fechar a ilha.")
        leftLabel: qsTr("Agora não")
        rightLabel: qsTr("Permitir câmera")
        onDismissed: view.closeRequested()
        onConfirmed: view.camera.requestAccess()
    }
    Notice {
        visible: view.screen === "denied"
        symbol: "video.slash"
        title: qsTr("Sem acesso à câmera")
        titleColor: Theme.palette.warning
        leftLabel: qsTr("Voltar")
        rightLabel: qsTr("Abrir Ajustes")
        onDismissed: view.closeRequested()
        onConfirmed: view.camera.openSettings()
    }

    // The live picture with its controls.
    Rectangle {
        id: preview
        objectName: "mirrorPreview"
        visible: view.screen === "live"
        x: 0
        y: 0
        width: view.compact ? view.width : Math.min(300, view.width)
        height: view.height
        radius: 16
        color: "black"
        clip: true

        // Qt Quick's software adaptation cannot draw a VideoOutput: there each frame is painted.
        Loader {
            id: video
            anchors.fill: parent
            sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? paintedVideo : videoOutput
            transform: Scale {
                origin.x: video.width / 2
                xScale: view.mirrored ? -1 : 1
            }
            onLoaded: if (view.camera) view.camera.attachPreview(item)
        }
        Component {
            id: videoOutput
            VideoOutput { fillMode: VideoOutput.PreserveAspectCrop }
        }
        Component {
            id: paintedVideo
            VideoPicture {}
        }
        // Without a camera the session runs empty: say so rather than show a black frame.
        Text {
            objectName: "mirrorNoCamera"
            visible: view.camera !== null && !view.hasCamera
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Nenhuma câmera encontrada.")
            font: Theme.font.caption
            color: Theme.palette.text3
        }
        Rectangle {
            anchors.fill: parent
            color: Theme.palette.shutter
            opacity: view.flash
        }
        Text {
            objectName: "mirrorCountdown"
            visible: view.camera !== null && view.camera.countdown > 0
            anchors.centerIn: parent
            text: view.camera ? String(view.camera.countdown) : ""
            font.family: Theme.font.countdown.family
            font.pixelSize: Theme.font.countdown.pixelSize
            font.weight: Theme.font.countdown.weight
            font.letterSpacing: -1.5
            color: Theme.palette.text
            style: Text.Raised
            styleColor: Qt.rgba(0, 0, 0, 0.33)
        }

        // Over the top edge in the compact form: the live badge and the close button.
        Item {
            visible: view.compact
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            height: 28
            Rectangle {
                objectName: "mirrorLive"
                visible: view.hasCamera
                anchors.verticalCenter: parent.verticalCenter
                width: liveRow.implicitWidth + 16
                height: liveRow.implicitHeight + 8
                radius: height / 2
                color: Theme.palette.cameraControl
                Row {
                    id: liveRow
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: Theme.palette.success
                    }
                    Text {
                        text: qsTr("Ao vivo")
                        font: Theme.font.captionBold
                        color: Theme.palette.text
                    }
                }
            }
            IslandButton {
                objectName: "mirrorClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: qsTr("Desligar")
                onClicked: view.closeRequested()
                contentItem: Item {
                    implicitWidth: 28
                    implicitHeight: 28
                    Rectangle {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        radius: 12
                        color: Theme.palette.cameraControl
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "xmark"
                            color: Theme.palette.text
                            pointSize: Theme.font.micro.pixelSize
                        }
                    }
                }
                IslandHelp { text: qsTr("Desligar") }
            }
        }

        // The controls row along the bottom edge.
        Item {
            objectName: "mirrorControls"
            visible: view.hasCamera
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.bottomMargin: 12
            height: 36
            RoundControl {
                objectName: "mirrorMirroring"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                active: view.mirrored
                label: view.mirrored ? qsTr("Não espelhar") : qsTr("Espelhar")
                symbol: "arrow.left.and.right.righttriangle.left.righttriangle.right"
                onClicked: view.camera.mirrored = !view.mirrored
            }
            IslandButton {
                objectName: "mirrorShutter"
                anchors.centerIn: parent
                Accessible.name: qsTr("Tirar foto")
                onClicked: view.camera.shutterTapped()
                contentItem: Item {
                    implicitWidth: 36
                    implicitHeight: 36
                    Rectangle {
                        anchors.fill: parent
                        radius: 18
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.palette.text3
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        radius: 14
                        color: Theme.palette.shutter
                    }
                }
                IslandHelp { text: qsTr("Tirar foto") }
            }
            RoundControl {
                readonly property int seconds: view.camera ? view.camera.countdownSeconds : 3
                objectName: "mirrorCountdownSwitch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                active: seconds > 0
                label: seconds > 0 ? qsTr("Desligar contagem") : qsTr("Ligar contagem de 3 s")
                symbol: "timer"
                caption: seconds > 0 ? seconds + "s" : ""
                onClicked: view.camera.countdownSeconds = seconds <= 0 ? 3 : 0
            }
        }
    }

    // Beside the picture in the full form: the state and the way out.
    Column {
        visible: view.screen === "live" && !view.compact
        x: preview.width + 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, view.width - x)
        spacing: 8
        Row {
            objectName: "mirrorOnState"
            visible: view.hasCamera
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: Theme.palette.success
            }
            Text {
                text: qsTr("Câmera ligada")
                font: Theme.font.headline
                color: Theme.palette.text
            }
        }
        Text {
            visible: view.hasCamera
            width: parent.width
            wrapMode: Text.WordWrap
            text: view.mirrored ? qsTr("Espelhada, como num espelho de verdade.")
                                : qsTr("Sem espelhar, como os outros veem você.")
            font: Theme.font.caption
            color: Theme.palette.text2
        }
        Text {
            objectName: "mirrorFallback"
            visible: view.camera !== null && view.camera.folderFellBack
            width: parent.width
            wrapMode: Text.WordWrap
            text: view.camera ? qsTr("A pasta escolhida não existe mais. Usando %1.")
                                .arg(view.camera.fallbackFolderLabel()) : ""
            font: Theme.font.caption
            color: Theme.palette.warning
        }
        Pill {
            label: qsTr("Desligar")
            onClicked: view.closeRequested()
        }
    }
}
