import QtQuick
import Skerrow.Design
import Skerrow.Home

// Today's remaining timed events beside the imminent meeting: as many as the height holds (five at most), each
// title on up to three lines when there is room, and "+N" for those left out.
IslandCard {
    id: slot

    property HomeModel home
    readonly property var events: home ? home.todayEvents : []
    readonly property real rowHeight: Math.max(16, oneLine.height)
    readonly property real roomForRows: height - 40 - header.height - 8 - (events.length > 5 ? more.height + 8 : 0)
    // The first variant that fits: (5, 3), (5, 2), (5, 1), (3, 1), (1, 1).
    readonly property int lines: rowsFit(5, 3) ? 3 : rowsFit(5, 2) ? 2 : 1
    readonly property int count: rowsFit(5, 1) ? 5 : rowsFit(3, 1) ? 3 : 1
    readonly property int hidden: Math.max(0, events.length - count)

    function rowsFit(count, lines) {
        const shown = Math.min(count, events.length)
        return shown * lines * oneLine.height + Math.max(0, shown - 1) * 8 <= roomForRows
    }

    objectName: "todaySlot"

    Text { id: oneLine; visible: false; text: "M"; font: Theme.font.rowTitle }

    Column {
        x: 20
        y: 20
        width: slot.width - 40
        spacing: 8
        clip: true
        Text {
            id: header
            text: slot.home ? slot.home.todayTitle : ""
            font: Theme.font.headline
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
        Repeater {
            model: slot.events.slice(0, slot.count)
            Row {
                id: row
                required property var modelData
                width: parent.width
                spacing: 8
                Text {
                    id: time
                    text: row.modelData.time
                    font: Theme.font.body
                    color: Theme.palette.text3
                    textFormat: Text.PlainText
                }
                Rectangle {
                    objectName: "todayColor"
                    width: 3
                    height: Math.max(16, title.height)
                    radius: 1.5
                    color: row.modelData.color.a > 0 ? row.modelData.color : Theme.palette.blue
                }
                Text {
                    id: title
                    width: row.width - 3 - time.width - 2 * row.spacing
                    text: row.modelData.title
                    font: Theme.font.rowTitle
                    color: Theme.palette.text
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: slot.lines // qmllint disable unqualified
                    textFormat: Text.PlainText
                    IslandHelp { text: row.modelData.title }
                }
            }
        }
        Text {
            id: more
            objectName: "todayHidden"
            visible: slot.hidden > 0
            text: "+" + slot.hidden
            font: Theme.font.caption
            color: Theme.palette.text3
            textFormat: Text.PlainText
            Accessible.name: slot.home ? slot.home.hiddenEvents(slot.hidden) : ""
        }
    }
}
