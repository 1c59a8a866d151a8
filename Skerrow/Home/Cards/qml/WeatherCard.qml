import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The weather card: the symbol and temperature, the place, the day's low and high (or when it was read, once the
// report is old), and the next hours from 190 points wide; a short empty state otherwise.
IslandCard {
    id: card

    property WeatherCardModel model
    // The widget's tile, from the Home grid that owns it.
    property Component tile: null
    readonly property bool showsReport: model !== null && model.showsReport

    objectName: "weatherCard"
    radius: 22
    tint: Theme.palette.weatherTop
    clip: true
    // The grid gives the card its size; the layout follows it, so the content cannot size the card.
    implicitWidth: 0
    implicitHeight: 0

    Binding { target: card.model; property: "width"; value: card.width; when: card.model !== null }
    Binding { target: card.model; property: "hourRoom"; value: hoursRow.fitting; when: card.model !== null }

    // The hours move on with the clock while they are on screen.
    Timer {
        interval: 60000
        repeat: true
        running: card.visible && card.showsReport && card.model.showsHours
        onTriggered: card.model.tick()
    }

    Item {
        id: content
        objectName: "weatherReport"
        visible: card.showsReport
        anchors.fill: parent
        anchors.margins: 16

        Column {
            id: summary
            objectName: "weatherSummary"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width)
            spacing: 2
            Accessible.role: Accessible.StaticText
            Accessible.name: card.model ? card.model.summary : ""

            Row {
                spacing: 8
                SymbolIcon {
                    objectName: "weatherSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.model ? card.model.symbol : ""
                    pointSize: Theme.font.iconL.pixelSize
                    color: Theme.palette.text
                    Accessible.ignored: true
                }
                Text {
                    objectName: "weatherTemperature"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.model ? card.model.temperature : ""
                    font.family: Theme.font.largeTitle.family
                    font.pixelSize: Theme.font.largeTitle.pixelSize
                    font.weight: Theme.font.largeTitle.weight
                    color: Theme.palette.text
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
            Text {
                objectName: "weatherPlace"
                width: Math.min(implicitWidth, content.width)
                text: card.model ? card.model.place : ""
                font: Theme.font.caption
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                objectName: "weatherSecondLine"
                width: Math.min(implicitWidth, content.width)
                text: card.model ? card.model.secondLine : ""
                font.family: Theme.font.micro.family
                font.pixelSize: Theme.font.micro.pixelSize
                font.weight: Theme.font.micro.weight
                color: card.model && card.model.stale ? Theme.palette.text3 : Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        Row {
            id: hoursRow
            // As many of the hours as the room beside the summary holds: a narrow card never draws them over it.
            readonly property int fitting: Math.max(0, Math.floor((content.width - summary.width - 12 + 8) / 40))
            objectName: "weatherHours"
            visible: card.model !== null && card.model.showsHours
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Repeater {
                model: card.model && card.model.showsHours ? card.model.hours : []
                delegate: Column {
                    id: cell
                    required property var modelData
                    required property int index
                    objectName: "weatherHour_" + index
                    width: 32
                    spacing: 3
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.name
                    Text {
                        width: cell.width
                        horizontalAlignment: Text.AlignHCenter
                        text: cell.modelData.label
                        font: Theme.font.micro
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.round(Theme.font.micro.pixelSize * 0.8)
                        color: Theme.palette.text2
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 16
                        name: cell.modelData.symbol
                        pointSize: Theme.font.iconS.pixelSize
                        color: Theme.palette.text
                        Accessible.ignored: true
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: cell.modelData.temperature
                        font.family: Theme.font.caption.family
                        font.pixelSize: Theme.font.caption.pixelSize
                        font.weight: Theme.font.caption.weight
                        color: Theme.palette.text
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    // No report to show: the header and what to do. A low card keeps the button, then the header, and the text
    // on as many lines as are left.
    Column {
        id: empty
        objectName: "weatherEmpty"
        readonly property real room: card.height - 32 - (openSettings.visible ? openSettings.height + 8 : 0)
        visible: card.model !== null && !card.showsReport
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Item {
            visible: empty.room >= 20
            width: parent.width
            height: 20
            Loader {
                id: headerTile
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: card.tile
            }
            Text {
                anchors.left: headerTile.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.model ? card.model.header : ""
                font.family: Theme.font.micro.family
                font.pixelSize: Theme.font.micro.pixelSize
                font.weight: Font.DemiBold
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        Text {
            objectName: "weatherEmptyText"
            width: parent.width
            text: card.model ? card.model.emptyText : ""
            font: Theme.font.secondary
            color: Theme.palette.text2
            readonly property int lines: Math.min(2, Math.floor((empty.room - 28) / emptyMetrics.lineSpacing))
            visible: lines > 0
            wrapMode: Text.WordWrap
            maximumLineCount: Math.max(1, lines)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            FontMetrics {
                id: emptyMetrics
                font: Theme.font.secondary
            }
        }
        IslandButton {
            id: openSettings
            objectName: "weatherOpenSettings"
            visible: card.model !== null && !card.model.enabled
            Accessible.name: card.model ? card.model.openTitle : ""
            onClicked: if (card.model) card.model.openSettings()
            contentItem: CardPillLabel {
                // The capsule's 32 points round the title, within the card's margins.
                readonly property bool fitsLong: openMetrics.advanceWidth + 32 <= empty.width
                title: card.model ? (fitsLong ? card.model.openTitle : card.model.shortOpenTitle) : ""
            }
        }
        TextMetrics {
            id: openMetrics
            font: Theme.font.caption
            text: card.model ? card.model.openTitle : ""
        }
    }
}
