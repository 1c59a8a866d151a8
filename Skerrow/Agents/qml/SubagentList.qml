import QtQuick
import Skerrow.Design

// The subagents under a session's row: a header that counts them and folds the list, at most three rows and the
// count of the others. Nothing at all without subagents.
Column {
    id: root

    // The session's row values.
    property var row: ({})
    // The tab's texts.
    property var texts: ({})
    property bool collapsed: false
    readonly property ThemeAnimation foldAnimation: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fast

    visible: (row.subagentHeader || "").length > 0
    spacing: 4

    component HeaderLabel: Row {
        id: label
        property string title
        property bool collapsed: false
        property ThemeAnimation foldAnimation: Theme.motion.fast
        spacing: 4
        height: Math.max(24, headerText.implicitHeight)
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            pointSize: Theme.font.micro.pixelSize
            color: Theme.palette.text3
            rotation: label.collapsed ? 0 : 90
            Behavior on rotation {
                NumberAnimation { duration: label.foldAnimation.duration; easing: label.foldAnimation.easing }
            }
        }
        Text {
            id: headerText
            anchors.verticalCenter: parent.verticalCenter
            text: label.title
            font: Theme.font.caption
            color: Theme.palette.text3
            textFormat: Text.PlainText
        }
    }

    IslandButton {
        id: header
        objectName: "subagentHeader"
        Accessible.name: root.row.subagentHeader || ""
        Accessible.description: root.collapsed ? (root.texts.collapsed || "") : (root.texts.expanded || "")
        onClicked: root.collapsed = !root.collapsed
        contentItem: HeaderLabel {
            title: root.row.subagentHeader || ""
            collapsed: root.collapsed
            foldAnimation: root.foldAnimation
        }
    }

    Repeater {
        model: root.collapsed ? [] : (root.row.subagents || [])
        delegate: Row {
            id: subagentRow
            required property var modelData
            spacing: 6
            width: parent ? parent.width : 0
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.accessible
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: subagentRow.modelData.symbol
                pointSize: Theme.font.iconS.pixelSize
                color: Theme.palette[subagentRow.modelData.color]
            }
            Text {
                text: subagentRow.modelData.type
                font: Theme.font.secondary
                color: Theme.palette.text
                textFormat: Text.PlainText
            }
            Text {
                visible: text.length > 0
                width: Math.min(implicitWidth, Math.max(0, subagentRow.width - 200))
                text: subagentRow.modelData.summary
                font: Theme.font.secondary
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                text: subagentRow.modelData.duration
                font: Theme.font.mono
                color: Theme.palette.text3
                textFormat: Text.PlainText
            }
        }
    }

    Text {
        objectName: "subagentMore"
        visible: !root.collapsed && (root.row.subagentMore || "").length > 0
        text: root.row.subagentMore || ""
        Accessible.name: root.row.subagentMoreLabel || ""
        font: Theme.font.caption
        color: Theme.palette.text3
        textFormat: Text.PlainText
    }
}
