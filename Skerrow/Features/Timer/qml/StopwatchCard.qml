import QtQuick
import Skerrow.Design
import Skerrow.Timer

// The stopwatch: the time inside a ring that counts the seconds of the minute, the lap in progress, the round
// buttons and the laps with the fastest and slowest marked.
Item {
    id: card

    property TimerPageModel model: null
    readonly property string state: model ? model.stopwatchState : "idle"
    readonly property bool paused: state === "paused"
    readonly property var laps: model ? model.laps : []

    objectName: "stopwatchCard"

    Row {
        anchors.centerIn: parent
        spacing: 24

        Item {
            width: 156
            height: 156
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Cronômetro") + " " + (card.model ? card.model.stopwatchText : "")
            TickRing {
                model: card.model
                lit: card.model ? card.model.stopwatchLit : 0
                dimmed: card.paused
                animated: false
                side: 156
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 34
                spacing: 4
                Text {
                    objectName: "stopwatchTime"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: card.model ? card.model.stopwatchText : ""
                    font: Theme.font.timerRunning
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Theme.font.timerRunning.pixelSize * 0.6
                    color: card.paused ? Theme.palette.text2 : Theme.palette.text
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                }
                Text {
                    objectName: "lapLine"
                    visible: text !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: card.model ? card.model.lapLine : ""
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    textFormat: Text.PlainText
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            // As wide as the lap list, so the buttons stay put when the first lap replaces the hint.
            width: 300
            spacing: 12
            Row {
                spacing: 12
                RoundButton {
                    visible: card.state !== "running"
                    symbol: "play.fill"
                    label: card.state === "idle" ? qsTr("Iniciar") : qsTr("Retomar")
                    fill: Qt.alpha(Theme.palette.timer, 0.25)
                    onClicked: card.model.startStopwatch()
                }
                RoundButton {
                    visible: card.state === "running"
                    symbol: "pause.fill"
                    label: qsTr("Pausar")
                    fill: Qt.alpha(Theme.palette.timer, 0.25)
                    onClicked: card.model.pauseStopwatch()
                }
                RoundButton {
                    visible: card.state === "running"
                    symbol: "flag.fill"
                    label: qsTr("Volta")
                    iconColor: Theme.palette.text
                    onClicked: card.model.lap()
                }
                RoundButton {
                    visible: card.state !== "idle"
                    symbol: "arrow.counterclockwise"
                    label: qsTr("Zerar")
                    iconColor: Theme.palette.text
                    onClicked: card.model.resetStopwatch()
                }
            }
            Text {
                objectName: "stopwatchHint"
                visible: card.laps.length === 0
                text: card.state === "idle" ? qsTr("Toque em Iniciar") : qsTr("Toque em Volta para marcar um trecho")
                font: Theme.font.bodyL
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
            ListView {
                objectName: "lapList"
                visible: card.laps.length > 0
                width: 300
                height: Math.min(96, contentHeight)
                clip: true
                spacing: 4
                model: card.laps
                boundsBehavior: Flickable.StopAtBounds
                delegate: Item {
                    id: row
                    required property var modelData
                    readonly property color tone: modelData.mark !== "" ? Theme.palette.timer : Theme.palette.text2
                    objectName: "lap_" + modelData.number
                    width: 300
                    height: split.implicitHeight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.accessible
                    Text {
                        text: row.modelData.title
                        font: Theme.font.body
                        color: Theme.palette.text2
                        textFormat: Text.PlainText
                        Accessible.ignored: true
                    }
                    Row {
                        anchors.right: parent.right
                        spacing: 12
                        Row {
                            visible: row.modelData.mark !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: row.modelData.mark === "fastest" ? "arrow.down" : "arrow.up"
                                color: row.tone
                                pointSize: Theme.font.caption.pixelSize
                            }
                            Text {
                                objectName: "lapMark"
                                text: row.modelData.markText
                                font: Theme.font.caption
                                color: row.tone
                                textFormat: Text.PlainText
                                Accessible.ignored: true
                            }
                        }
                        Text {
                            id: split
                            text: row.modelData.split
                            font: Theme.font.body
                            color: Theme.palette.text
                            textFormat: Text.PlainText
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
