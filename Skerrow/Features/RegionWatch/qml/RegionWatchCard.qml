import QtQuick
import Skerrow.Design
import Skerrow.RegionWatch

// The region watch in the tab's place while it needs the screen, runs or has ended: the permission form, or the
// watched region's picture with the program's name, the time since the last change and the stop button.
IslandCard {
    id: card

    property RegionWatchService watch

    readonly property string phase: watch ? watch.phase : "idle"
    readonly property bool ended: phase === "gone"
    // Read again on every change of the watch and, while it shows a time, once a second.
    property int tick: 0
    readonly property var status: {
        card.tick
        return card.watch && card.watch.revision >= 0 ? card.watch.status() : ({"text": "", "tone": "quiet", "ticking": false})
    }

    objectName: "regionWatchCard"
    radius: 22
    visible: phase === "needsPermission" || phase === "watching" || ended
    // The page gives the card its size: the content cannot size it.
    implicitWidth: 0
    implicitHeight: 0

    Timer {
        objectName: "statusTicker"
        interval: 1000
        repeat: true
        running: card.visible && card.phase === "watching" && card.status.ticking
        onTriggered: card.tick++
    }

    Column {
        objectName: "permissionForm"
        visible: card.phase === "needsPermission"
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        Text {
            text: qsTr("Vigiar um trecho")
            font: Theme.font.headlineL
            color: Theme.palette.text
            textFormat: Text.PlainText
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Numa sessão Wayland, o Brimlet não vê as janelas dos outros apps, então não há trecho para vigiar. Numa sessão X11 (no GNOME, “GNOME em Xorg” na tela de entrada) ele vigia; a imagem fica só na memória e nada é gravado.")
            font: Theme.font.body
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
        Text {
            objectName: "stillDeniedHint"
            visible: card.watch !== null && card.watch.stillDenied
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Ainda sem acesso: esta sessão não mostra as outras janelas ao Brimlet.")
            font: Theme.font.body
            color: Theme.palette.warning
            textFormat: Text.PlainText
        }
        // No settings page or relaunch gives a Wayland session the access: only trying again and cancelling.
        Row {
            spacing: 8
            WatchButton {
                objectName: "retryButton"
                title: qsTr("Tentar de novo")
                onClicked: if (card.watch) card.watch.retry()
            }
            WatchButton {
                objectName: "cancelButton"
                title: qsTr("Cancelar")
                onClicked: if (card.watch) card.watch.stop()
            }
        }
    }

    Row {
        objectName: "watchingForm"
        visible: card.phase === "watching" || card.ended
        x: 16
        y: 16
        height: card.height - 32
        spacing: 16

        Item {
            id: thumbnailBox
            objectName: "thumbnailBox"
            readonly property bool hasPicture: thumbnail.image !== undefined && thumbnail.image !== null
            width: hasPicture ? thumbnail.fitted.width : 240
            height: hasPicture ? thumbnail.fitted.height : 150

            WatchThumbnail {
                id: thumbnail
                objectName: "thumbnail"
                anchors.fill: parent
                image: card.watch ? card.watch.thumbnail : undefined
                boxWidth: 240
                boxHeight: 150
                Accessible.name: qsTr("Trecho vigiado em %1").arg(card.watch ? card.watch.appName : "")
            }
            // Before the first readable capture.
            Rectangle {
                id: spinner
                objectName: "thumbnailWaiting"
                anchors.centerIn: parent
                width: 16
                height: 16
                radius: 8
                visible: !parent.hasPicture
                color: "transparent"
                border.width: 2
                border.color: Theme.palette.text2
                Rectangle {
                    width: 4
                    height: 4
                    radius: 2
                    color: Theme.palette.text
                    x: 6
                    y: -1
                }
                // Turns only while it shows.
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                    running: !thumbnailBox.hasPicture && card.phase === "watching"
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.width: 1.5
                border.color: Theme.palette.accent
            }
        }

        Column {
            objectName: "watchDetails"
            spacing: 8
            height: parent.height
            width: card.width - 32 - 16 - 240

            Text {
                objectName: "watchTitle"
                width: parent.width
                text: (card.ended ? qsTr("Vigia parou · %1") : qsTr("Vigiando · %1"))
                    .arg(card.watch ? card.watch.appName : "").toLocaleUpperCase()
                font: Theme.font.captionBold
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                objectName: "watchStatus"
                width: parent.width
                text: card.status.text
                font: Theme.font.body
                color: card.status.tone === "success" ? Theme.palette.success
                     : card.status.tone === "warning" ? Theme.palette.warning : Theme.palette.text2
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Item {
                width: 1
                height: Math.max(0, parent.height - y - stopButton.height)
            }
            WatchButton {
                id: stopButton
                objectName: "stopButton"
                title: card.ended ? qsTr("Fechar") : qsTr("Parar")
                onClicked: if (card.watch) card.watch.stop()
                IslandHelp { text: card.ended ? qsTr("Fechar") : qsTr("Parar de vigiar") }
            }
        }
    }
}
