import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The day summary card: the rest of the day in a few sentences, beside or under the widget's tile, or under a
// title row on a tall card, where a sparkle marks a text the on-device model wrote. A new text fades in over the
// old one.
IslandCard {
    id: card

    property DaySummaryCardModel model
    // The widget's tile, from the Home grid that owns it.
    property Component tile: null
    readonly property string layout: model ? model.layout : "header"
    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fast

    objectName: "daySummaryCard"
    radius: 22
    clip: true
    // The grid gives the card its size.
    implicitWidth: 0
    implicitHeight: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: model ? model.accessibleText : ""

    Binding { target: card.model; property: "width"; value: card.width; when: card.model !== null }
    Binding { target: card.model; property: "height"; value: card.height; when: card.model !== null }

    // The remaining events move on with the clock while the card is on screen.
    Timer {
        interval: 60000
        repeat: true
        running: card.visible && card.model !== null
        onTriggered: card.model.refresh()
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: 16

        Loader {
            id: tileLoader
            visible: card.layout !== "header"
            sourceComponent: card.tile
        }

        Item {
            id: header
            objectName: "daySummaryHeader"
            visible: card.layout === "header"
            width: body.width
            height: Math.max(headerTile.height, title.implicitHeight)
            Loader {
                id: headerTile
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: card.tile
            }
            Text {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                x: headerTile.width + 8
                width: Math.min(implicitWidth, header.width - x - (sparkle.visible ? sparkle.width + 8 : 0))
                text: card.model ? card.model.title : ""
                font: Theme.font.headline
                color: Theme.palette.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            SymbolIcon {
                id: sparkle
                objectName: "daySummarySparkle"
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                visible: card.model !== null && card.model.generated
                name: "sparkle"
                pointSize: Theme.font.micro.pixelSize
                color: Theme.palette.text3
                Accessible.role: Accessible.Graphic
                Accessible.name: card.model ? card.model.generatedHelp : ""
                IslandHelp { text: card.model ? card.model.generatedHelp : "" }
            }
        }

        // The text, beside the tile in a low card, else under the tile or the header.
        Item {
            id: textBox
            readonly property bool beside: card.layout === "row"
            readonly property real textTop: card.layout === "header" ? header.height + 8
                                        : beside ? 0 : tileLoader.height + 8
            x: beside ? tileLoader.width + 8 : 0
            y: textTop
            width: body.width - x
            height: Math.max(0, body.height - textTop)

            property string shown: card.model ? card.model.text : ""
            onShownChanged: {
                leaving.text = current.text
                leaving.opacity = current.opacity
                current.text = shown
                current.opacity = 0
                fade.restart()
            }

            component SummaryText: Text {
                font: Theme.font.secondary
                color: Theme.palette.text
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                fontSizeMode: Text.Fit
                minimumPixelSize: Math.floor(Theme.font.secondary.pixelSize * 0.9)
                textFormat: Text.PlainText
                Accessible.ignored: true
            }
            SummaryText {
                id: leaving
                width: textBox.width
                height: textBox.height
                maximumLineCount: card.model ? card.model.lines : 2
                opacity: 0
            }
            SummaryText {
                id: current
                objectName: "daySummaryText"
                width: textBox.width
                height: textBox.height
                maximumLineCount: card.model ? card.model.lines : 2
                text: textBox.shown
            }
            ParallelAnimation {
                id: fade
                NumberAnimation {
                    target: current
                    property: "opacity"
                    to: 1
                    duration: card.motion.duration
                    easing: card.motion.easing
                }
                NumberAnimation {
                    target: leaving
                    property: "opacity"
                    to: 0
                    duration: card.motion.duration
                    easing: card.motion.easing
                }
            }
        }
    }
}
