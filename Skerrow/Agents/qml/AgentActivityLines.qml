import QtQuick
import Skerrow.Design

// A session's current file with the lines it added and removed, then its recent tools, the latest kept in view.
// Each line shows only with something to say.
Column {
    id: root

    // The session's row values (see SessionsPageModel): activityFile, activityCounts, activityAdded,
    // activityRemoved and activityTools.
    property var row: ({})

    readonly property bool hasFile: (row.activityFile || "").length > 0
    readonly property bool hasTools: (row.activityTools || "").length > 0

    spacing: 4
    visible: hasFile || hasTools

    Row {
        id: fileLine
        objectName: "activityFileLine"
        visible: root.hasFile
        width: root.width
        spacing: 6
        Text {
            objectName: "activityFile"
            width: Math.min(implicitWidth, root.width - (counts.visible ? counts.width + 6 : 0))
            text: root.row.activityFile || ""
            font: Theme.font.mono
            color: Theme.palette.text2
            elide: Text.ElideMiddle
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Row {
            id: counts
            visible: root.row.activityCounts === true
            spacing: 6
            Text {
                objectName: "activityAdded"
                text: root.row.activityAdded || ""
                font: Theme.font.mono
                color: Theme.palette.success
                textFormat: Text.PlainText
            }
            Text {
                objectName: "activityRemoved"
                text: root.row.activityRemoved || ""
                font: Theme.font.mono
                color: Theme.palette.danger
                textFormat: Text.PlainText
            }
        }
    }
    Text {
        id: toolsLine
        objectName: "activityTools"
        visible: root.hasTools
        width: root.width
        text: root.row.activityTools || ""
        font.family: Theme.font.caption.family
        font.pixelSize: Theme.font.caption.pixelSize
        font.weight: Theme.font.caption.weight
        font.letterSpacing: 0.1
        color: Theme.palette.text3
        elide: Text.ElideLeft
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
}
