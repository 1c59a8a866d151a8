import QtQuick
import Skerrow.Design
import Skerrow.Timer

// The Home grid's timer card: a small ring with the time, a title line on tall tiles and one pill. Idle it
// offers a 25-minute focus; a click elsewhere on the card opens the Timer tab.
IslandCard {
    id: card

    property TimerPageModel model: null
    readonly property string state: model ? model.state : "idle"
    readonly property bool idle: state === "idle"
    readonly property bool paused: state === "paused"
    readonly property bool finished: state === "finished"
    readonly property color tint: paused ? Theme.palette.text3 : Theme.palette.timer
    // A short card, as under the what's-new banner, puts its ring beside the pill when wide enough, else shrinks
    // the ring to leave the pill its room below.
    readonly property bool low: height < 90
    readonly property bool beside: low && width >= 2 * height
    readonly property real pillHeight: idle ? startButton.height : pill.height
    readonly property real fullRing: model ? model.homeRingSide(width, height, !idle) : 44
    readonly property real ringSide: Math.max(0, beside ? Math.min(44, height - 16)
                                                        : low ? Math.min(fullRing, height - 8 - stack.spacing - pillHeight)
                                                                : fullRing)

    objectName: "timerHomeCard"
    radius: 22
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Abrir o timer")

    Item {
        width: card.width
        height: card.height

        TapHandler { onTapped: if (card.model) card.model.open() }

        Grid {
            id: stack
            anchors.centerIn: parent
            columns: card.beside ? 2 : 1
            spacing: card.low ? 4 : 8
            columnSpacing: 8
            horizontalItemAlignment: Grid.AlignHCenter
            verticalItemAlignment: Grid.AlignVCenter

            Item {
                objectName: "homeRing"
                width: card.ringSide
                height: card.ringSide
                Accessible.role: Accessible.StaticText
                Accessible.name: card.finished ? qsTr("Terminou") : homeTime.text
                TickRing {
                    model: card.model
                    lit: card.idle ? 25 : (card.model ? card.model.lit : 0)
                    tint: card.idle ? Theme.palette.text3 : Theme.palette.timer
                    dimmed: card.paused
                    animated: !Theme.reduceMotion
                    side: card.ringSide
                }
                Text {
                    id: homeTime
                    objectName: "homeTime"
                    anchors.centerIn: parent
                    width: card.ringSide * 0.6
                    horizontalAlignment: Text.AlignHCenter
                    text: card.idle ? "25:00" : (card.model ? card.model.timeText : "")
                    font.family: Theme.font.secondary.family
                    font.pixelSize: Theme.font.secondary.pixelSize
                    font.weight: card.finished ? Font.DemiBold : Font.Normal
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Theme.font.secondary.pixelSize * 0.5
                    color: card.idle ? Theme.palette.text : card.finished ? Theme.palette.timer : card.tint
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                }
            }
            Text {
                objectName: "homeTitle"
                visible: !card.idle && card.height >= 130
                text: card.model ? card.model.headline : ""
                font: Theme.font.caption
                color: Theme.palette.text2
                textFormat: Text.PlainText
                maximumLineCount: 1
            }
            IslandButton {
                id: startButton
                readonly property string title: card.width < 160 ? qsTr("Iniciar") : qsTr("Iniciar foco")
                objectName: "homeStart"
                visible: card.idle
                Accessible.name: title
                contentItem: CardPillLabel { title: startButton.title }
                onClicked: card.model.startPomodoro("")
            }
            IslandButton {
                id: pill
                readonly property string label: card.finished ? qsTr("Dispensar") : card.paused ? qsTr("Retomar") : qsTr("Pausar")
                objectName: "homePill"
                visible: !card.idle
                Accessible.name: label
                contentItem: Capsule {
                    symbol: card.finished ? "checkmark" : card.paused ? "play.fill" : "pause.fill"
                    text: card.finished ? qsTr("Dispensar") : ""
                    font: Theme.font.caption
                    textColor: card.tint
                    sidePadding: card.finished ? 12 : 0
                    minWidth: 40
                    minHeight: 22
                    color: Qt.alpha(card.tint, 0.2)
                }
                // A margin of 11 points round the pill still takes the click.
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -11
                    onClicked: card.finished ? card.model.acknowledge() : card.paused ? card.model.resume() : card.model.pause()
                }
                IslandHelp { text: pill.label }
            }
        }
    }
}
