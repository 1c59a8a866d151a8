import QtQuick
import Skerrow.Design
import Skerrow.Island

// A notification as a phone message: a round avatar, the header with "agora", and the body in a speech bubble;
// a voice message shows its length.
Item {
    id: root

    property cardFace card

    Row {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 10

        Rectangle {
            width: 28
            height: 28
            radius: 14
            color: Theme.palette.surface
            Image {
                id: avatar
                anchors.fill: parent
                visible: status === Image.Ready
                sourceSize.width: 56
                sourceSize.height: 56
                source: root.card.icon
            }
            SymbolIcon {
                visible: !avatar.visible
                anchors.centerIn: parent
                name: "bell.badge"
                color: Theme.palette.accent
                pointSize: Theme.font.iconM.pixelSize
            }
        }
        Column {
            width: parent.width - 38
            spacing: 3

            Item {
                width: parent.width
                height: header.implicitHeight
                Text {
                    id: header
                    anchors.left: parent.left
                    anchors.right: now.left
                    anchors.rightMargin: 8
                    text: root.card.header
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.palette.text
                    font: Theme.font.headline
                }
                Text {
                    id: now
                    anchors.right: parent.right
                    anchors.baseline: header.baseline
                    text: root.card.nowText
                    textFormat: Text.PlainText
                    color: Theme.palette.text3
                    font: Theme.font.caption
                }
            }
            StyledRect {
                objectName: "bubble"
                visible: root.card.body !== ""
                width: Math.min(parent.width, bubbleText.implicitWidth + 24)
                height: bubbleText.implicitHeight + 10
                radius: 16
                fill: Theme.palette.viceBubbleFill.orFlat(Theme.palette.surface)
                Text {
                    id: bubbleText
                    x: 12
                    y: 5
                    width: Math.min(implicitWidth, parent.parent.width - 24)
                    text: root.card.voice ? root.card.voiceText : root.card.body
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.palette.viceBubbleText
                    font: Theme.font.secondary
                }
            }
        }
    }
}
