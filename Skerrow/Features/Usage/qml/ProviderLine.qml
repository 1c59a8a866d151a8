import QtQuick
import Skerrow.Design

// One provider's line of the provider card: its dot, name, the red dot at the limit, the stars of the season
// looks and its figure, over a thin bar in the provider's colour.
Item {
    id: line

    // The page model's provider line: id, name, colour, hasPercent, stars, starsShown, atLimit, value, fraction,
    // label.
    property var lineData: ({})
    readonly property color tint: lineData.colour === "success" ? Theme.palette.success
                                : lineData.colour === "info" ? Theme.palette.info : Theme.palette.accent2

    objectName: "providerLine_" + lineData.id
    height: lineColumn.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: lineData.label !== undefined ? lineData.label : ""

    IslandHelp { text: line.lineData.name !== undefined ? line.lineData.name : "" }

    Column {
        id: lineColumn
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(name.implicitHeight, value.implicitHeight)
            Accessible.ignored: true
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: line.tint
                }
                Text {
                    id: name
                    text: line.lineData.name !== undefined ? line.lineData.name : ""
                    font: Theme.font.title
                    color: Theme.palette.text
                    textFormat: Text.PlainText
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    objectName: "providerLimitDot"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: line.lineData.atLimit === true
                    width: 8
                    height: 8
                    radius: 4
                    color: Theme.palette.danger
                }
                UsageStars {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: line.lineData.starsShown === true && line.lineData.hasPercent === true
                    lit: line.lineData.stars !== undefined ? line.lineData.stars : 0
                }
                Text {
                    id: value
                    objectName: "providerValue"
                    text: line.lineData.value !== undefined ? line.lineData.value : ""
                    font: Theme.font.subtitle
                    color: Theme.palette.text2
                    textFormat: Text.PlainText
                }
            }
        }

        Item {
            objectName: "providerBar"
            width: parent.width
            height: 6
            Rectangle {
                anchors.fill: parent
                radius: 3
                color: Theme.palette.track
            }
            StyledRect {
                objectName: "providerFill"
                visible: line.lineData.hasPercent === true && width > 0
                width: parent.width * (line.lineData.fraction !== undefined ? line.lineData.fraction : 0)
                height: 6
                radius: 3
                fill: line.lineData.atLimit === true ? Theme.palette.flatStyle(Theme.palette.text2)
                                                     : Theme.palette.neonBar.orFlat(line.tint)
            }
        }
    }
}
