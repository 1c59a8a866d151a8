import QtQuick
import Skerrow.Design
import Skerrow.Home

// Where the list of today's events goes beside the imminent meeting: each event's calendar colour, time and title.
IslandCard {
    id: slot

    property HomeModel home

    objectName: "todaySlot"

    Column {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 6
        clip: true
        Repeater {
            model: slot.home ? slot.home.todayEvents : []
            Row {
                id: row
                required property var modelData
                width: parent.width
                spacing: 8
                Rectangle {
                    objectName: "todayColor"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: row.modelData.color.a > 0 ? row.modelData.color : Theme.palette.blue
                }
                Text {
                    id: time
                    text: row.modelData.time
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    textFormat: Text.PlainText
                }
                Text {
                    width: row.width - 6 - time.width - 2 * row.spacing
                    text: row.modelData.title
                    font: Theme.font.rowTitle
                    color: Theme.palette.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
