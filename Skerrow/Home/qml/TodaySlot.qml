import QtQuick
import Skerrow.Design
import Skerrow.Home

// Where the list of today's events goes beside the imminent meeting: each event's time and title.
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
                Text {
                    id: time
                    text: row.modelData.time
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    textFormat: Text.PlainText
                }
                Text {
                    width: row.width - time.width - row.spacing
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
