import QtQuick
import Skerrow.Design

// What a list, tab or panel shows when it has nothing: an icon, a title, an optional explanation and an optional
// action. The tall form shows whenever its ideal height fits; otherwise one compact row, without the explanation.
Item {
    id: root

    property string icon
    property string title
    property string message
    property string actionTitle
    // The tall form's title is one line: a panel narrower than it takes the compact row.
    readonly property bool compact: full.implicitHeight > height || full.implicitWidth > width

    signal actionTriggered()

    implicitWidth: full.implicitWidth
    implicitHeight: full.implicitHeight

    component ActionLabel: Rectangle {
        id: capsule
        property string title
        implicitWidth: label.implicitWidth + 32
        implicitHeight: 28
        radius: height / 2
        color: Theme.palette.cardStrong
        Text {
            id: label
            anchors.centerIn: parent
            text: capsule.title
            font: Theme.font.iconS
            color: Theme.palette.accent
            textFormat: Text.PlainText
        }
    }

    component ActionButton: IslandButton {
        id: button
        contentItem: ActionLabel { title: button.text }
    }

    Column {
        id: full
        objectName: "fullForm"
        anchors.centerIn: parent
        visible: !root.compact
        spacing: 8
        padding: 12

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            pointSize: Theme.font.iconXL.pixelSize
            color: Theme.palette.text3
            Accessible.ignored: true
        }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.title
                font: Theme.font.title
                color: Theme.palette.text
                textFormat: Text.PlainText
            }
            Text {
                objectName: "message"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.message.length > 0
                width: Math.min(implicitWidth, 440, root.width > 24 ? root.width - 24 : 440)
                text: root.message
                font: Theme.font.secondary
                color: Theme.palette.text2
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
            }
        }
        Item {
            visible: root.actionTitle.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            width: fullAction.width
            height: fullAction.height + 4
            ActionButton {
                id: fullAction
                objectName: "fullAction"
                y: 4
                text: root.actionTitle
                onClicked: root.actionTriggered()
            }
        }
    }

    Column {
        id: small
        objectName: "compactForm"
        anchors.centerIn: parent
        visible: root.compact
        width: Math.min(implicitWidth, root.width)
        spacing: 8

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width)
            spacing: 8
            SymbolIcon {
                id: smallIcon
                anchors.verticalCenter: parent.verticalCenter
                name: root.icon
                pointSize: Theme.font.iconS.pixelSize
                color: Theme.palette.text3
                Accessible.ignored: true
            }
            Text {
                objectName: "compactTitle"
                anchors.verticalCenter: parent.verticalCenter
                // Its one line's width, or the panel's where that is narrower: the metrics' width, as a wrapped
                // text's own follows the width it is given.
                width: Math.min(Math.ceil(titleMetrics.advanceWidth) + 1, root.width - smallIcon.width - 8)
                text: root.title
                font: Theme.font.headline
                color: Theme.palette.text
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                // One line over the button; alone, as many as the panel's height holds, up to three.
                maximumLineCount: compactAction.visible ? 1
                                                        : Math.max(1, Math.min(3, Math.floor(root.height / titleMetrics.height)))
                textFormat: Text.PlainText
                TextMetrics {
                    id: titleMetrics
                    font: Theme.font.headline
                    text: root.title
                }
            }
        }
        ActionButton {
            id: compactAction
            objectName: "compactAction"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.actionTitle.length > 0
            text: root.actionTitle
            onClicked: root.actionTriggered()
        }
    }
}
