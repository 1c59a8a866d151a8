import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// One session on the agents card: state dot, project and status, then its activity lines where there is room.
Column {
    id: entry

    // A row of the card's model: id, project, status, waiting, tone, file, counts, added, removed, tools,
    // compact and activity.
    required property var modelData
    readonly property bool compact: modelData.compact
    readonly property bool activity: modelData.activity

    width: parent ? parent.width : 0
    spacing: 4

    component StatusText: Text {
        property bool waiting
        font.family: Theme.font.secondary.family
        font.pixelSize: Theme.font.secondary.pixelSize
        font.weight: waiting ? Font.DemiBold : Theme.font.secondary.weight
        color: waiting ? Theme.palette.text : Theme.palette.text2
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    Row {
        width: parent.width
        spacing: entry.compact ? 6 : 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: entry.modelData.tone === "warning" ? Theme.palette.warning
                 : entry.modelData.tone === "success" ? Theme.palette.success : Theme.palette.blue
        }
        Text {
            id: name
            objectName: "agentsRowProject"
            anchors.verticalCenter: parent.verticalCenter
            width: entry.compact ? parent.width - 14 : Math.min(implicitWidth, parent.width * 0.55)
            text: entry.modelData.project
            font: Theme.font.rowTitleL
            color: Theme.palette.text
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        StatusText {
            visible: !entry.compact
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width - name.width - 8 - 2 * parent.spacing)
            waiting: entry.modelData.waiting
            text: entry.modelData.status
            maximumLineCount: 1
        }
    }
    StatusText {
        visible: entry.compact
        width: parent.width
        waiting: entry.modelData.waiting
        text: entry.modelData.status
        wrapMode: Text.WordWrap
        maximumLineCount: 2
    }
    // The current file with its counts, then the recent tools, the latest kept in view.
    Row {
        visible: entry.activity && entry.modelData.file !== ""
        width: parent.width
        spacing: 6
        Text {
            width: Math.min(implicitWidth, parent.width - counts.width - 6)
            text: entry.modelData.file
            font: Theme.font.mono
            color: Theme.palette.text2
            elide: Text.ElideMiddle
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Row {
            id: counts
            visible: entry.modelData.counts
            spacing: 6
            Text {
                text: entry.modelData.added
                font: Theme.font.mono
                color: Theme.palette.success
                textFormat: Text.PlainText
            }
            Text {
                text: entry.modelData.removed
                font: Theme.font.mono
                color: Theme.palette.danger
                textFormat: Text.PlainText
            }
        }
    }
    Text {
        visible: entry.activity && text !== ""
        width: parent.width
        text: entry.modelData.tools
        font: CardText.tracked(Theme.font.caption)
        color: Theme.palette.text3
        elide: Text.ElideLeft
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
}
