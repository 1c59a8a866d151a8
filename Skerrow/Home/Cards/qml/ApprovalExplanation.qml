import QtQuick
import Skerrow.Design

// The on-device model's sentence on what a waiting request would do, after its risk seal, and under it, when
// asked for, the mark that it was written on this computer. Read aloud as one label; it fades in and out.
Column {
    id: explanation

    property bool shown: false
    property string sentence
    property bool hasRisk: false
    property string riskTitle
    property string riskSymbol
    property string riskTone
    property bool showsSource: false
    property string sourceTitle
    property string spokenLabel

    spacing: 4
    opacity: shown ? 1 : 0
    visible: shown || opacity > 0
    Accessible.role: Accessible.StaticText
    Accessible.name: spokenLabel

    Behavior on opacity {
        NumberAnimation {
            duration: (Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fast).duration
        }
    }

    FontMetrics {
        id: line
        font: Theme.font.secondary
    }
    Item {
        width: explanation.width
        height: Math.max(seal.visible ? seal.y + seal.height : 0, text.y + text.height)
        RiskSeal {
            id: seal
            visible: explanation.hasRisk
            // Level with the sentence's first line.
            y: Math.max(0, (line.height - height) / 2)
            title: explanation.riskTitle
            symbol: explanation.riskSymbol
            tone: explanation.riskTone
            Accessible.ignored: true
        }
        Text {
            id: text
            objectName: "explanationSentence"
            x: seal.visible ? seal.width + 8 : 0
            y: seal.visible ? Math.max(0, (seal.height - line.height) / 2) : 0
            width: parent.width - x
            text: explanation.sentence
            font: Theme.font.secondary
            color: Theme.palette.text
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
    }
    GeneratedOnMacLabel {
        objectName: "explanationSource"
        visible: explanation.showsSource
        text: explanation.sourceTitle
        Accessible.ignored: true
    }
}
