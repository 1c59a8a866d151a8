import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The visualizer's one-line question in the music card's control row: may the island listen to the player's
// sound for its bars? The buttons move under the question when the row is too narrow; the question is never cut.
Item {
    id: ask

    property MusicCardModel model
    readonly property bool oneRow: question.implicitWidth + 8 + buttons.implicitWidth <= width

    objectName: "audioAsk"
    implicitHeight: oneRow ? Math.max(question.implicitHeight, buttons.implicitHeight)
                           : question.implicitHeight + 4 + buttons.implicitHeight

    component AnswerButton: IslandButton {
        id: answer
        property string title
        property color tint
        property bool strong: false
        implicitHeight: 28
        Accessible.name: title
        contentItem: Text {
            leftPadding: 8
            rightPadding: 8
            verticalAlignment: Text.AlignVCenter
            text: answer.title
            font.family: Theme.font.caption.family
            font.pixelSize: Theme.font.caption.pixelSize
            font.weight: answer.strong ? Font.DemiBold : Theme.font.caption.weight
            color: answer.tint
            textFormat: Text.PlainText
        }
    }

    Row {
        id: question
        y: ask.oneRow ? (ask.height - height) / 2 : 0
        spacing: 8
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "waveform"
            pointSize: 13
            color: Theme.palette.accent2
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: ask.model ? ask.model.label("Ver o som na ilha?") : ""
            font.family: Theme.font.caption.family
            font.pixelSize: Theme.font.caption.pixelSize
            font.weight: Font.DemiBold
            color: Theme.palette.text
            textFormat: Text.PlainText
        }
    }

    Row {
        id: buttons
        x: ask.oneRow ? ask.width - width : 0
        y: ask.oneRow ? (ask.height - height) / 2 : question.height + 4
        spacing: 8
        AnswerButton {
            objectName: "audioDecline"
            title: ask.model ? ask.model.label("Agora não") : ""
            tint: Theme.palette.text2
            onClicked: ask.model.answerAudio(false)
        }
        AnswerButton {
            objectName: "audioAllow"
            title: ask.model ? ask.model.label("Permitir") : ""
            tint: Theme.palette.accent
            strong: true
            onClicked: ask.model.answerAudio(true)
        }
    }

    IslandHelp { text: ask.model ? ask.model.audioHelp : "" }
}
