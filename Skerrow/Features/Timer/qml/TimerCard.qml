import QtQuick
import Skerrow.Design
import Skerrow.Timer

// The running, paused or finished countdown: the time left inside its ring, what is timed, when it ends, and
// round buttons to pause, resume, cancel or dismiss.
Item {
    id: card

    property TimerPageModel model: null
    readonly property string state: model ? model.state : "idle"
    readonly property bool finished: state === "finished"
    readonly property bool paused: state === "paused"

    objectName: "timerCard"

    Row {
        anchors.centerIn: parent
        spacing: 24

        Item {
            id: face
            objectName: "timerFace"
            width: 156
            height: 156
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: card.paused ? Accessible.Button : Accessible.StaticText
            Accessible.name: card.finished ? qsTr("Terminou") : (card.model ? card.model.timeText : "")
            Accessible.onPressAction: if (card.paused) card.model.resume()

            TickRing {
                objectName: "timerRing"
                model: card.model
                lit: card.model ? card.model.lit : 0
                dimmed: card.paused
                animated: !Theme.reduceMotion
                side: 156
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 34
                spacing: 4
                Text {
                    visible: text !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: card.model ? card.model.stageLabel : ""
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "timerTime"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: card.model ? card.model.timeText : ""
                    font: Theme.font.timerRunning
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Theme.font.timerRunning.pixelSize * 0.6
                    color: card.paused ? Theme.palette.text2 : Theme.palette.text
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                }
                Text {
                    objectName: "timerCaption"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: card.finished ? qsTr("Terminou")
                        : card.paused ? qsTr("toque para continuar")
                        : card.state === "running" && card.model ? card.model.totalCaption : ""
                    font: Theme.font.caption
                    color: card.finished || card.paused ? Theme.palette.timer : Theme.palette.text2
                    textFormat: Text.PlainText
                }
            }
            TapHandler { onTapped: if (card.paused) card.model.resume() }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                objectName: "timerHeadline"
                text: card.model ? card.model.headline : ""
                font: Theme.font.largeTitle
                color: Theme.palette.text
                textFormat: Text.PlainText
            }
            Text {
                visible: card.model !== null && card.model.cycleTitle !== ""
                text: card.model ? card.model.phaseLabel : ""
                font: Theme.font.bodyL
                color: Theme.palette.timer
                textFormat: Text.PlainText
            }
            StreakBadge {
                visible: card.model !== null && card.model.hasCycle && card.model.streakDays >= 1
                days: card.model ? card.model.streakDays : 0
                text: card.model ? card.model.streakText : ""
                label: card.model ? card.model.streakLabel : ""
            }
            Text {
                objectName: "timerStatus"
                visible: text !== ""
                text: card.state === "running" && card.model ? card.model.endsAt
                    : card.paused ? qsTr("Pausado") : ""
                font: Theme.font.bodyL
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
            Row {
                spacing: 12
                Row {
                    visible: card.finished
                    spacing: 8
                    RoundButton {
                        symbol: "checkmark"
                        label: qsTr("OK")
                        fill: Qt.alpha(Theme.palette.timer, 0.25)
                        iconColor: Theme.palette.timer
                        onClicked: card.model.acknowledge()
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Dispensar")
                        font: Theme.font.bodyL
                        color: Theme.palette.text2
                        textFormat: Text.PlainText
                        Accessible.ignored: true
                    }
                }
                RoundButton {
                    visible: !card.finished
                    symbol: card.paused ? "play.fill" : "pause.fill"
                    label: card.paused ? qsTr("Retomar") : qsTr("Pausar")
                    fill: Qt.alpha(Theme.palette.timer, 0.25)
                    iconColor: Theme.palette.timer
                    onClicked: card.paused ? card.model.resume() : card.model.pause()
                }
                RoundButton {
                    visible: !card.finished
                    symbol: "xmark"
                    label: qsTr("Cancelar")
                    fill: Theme.palette.timerCancelFill
                    iconColor: Theme.palette.onTile
                    onClicked: card.model.cancel()
                }
            }
        }
    }

    CycleProgress {
        visible: card.model !== null && card.model.hasCycle
        anchors.top: parent.top
        anchors.right: parent.right
        position: card.model ? card.model.setPosition : 1
        inFocus: card.model ? card.model.inFocus : true
    }
}
