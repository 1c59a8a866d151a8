import QtQuick
import Skerrow.Design

// The card of a mirrored notification under the notch: the icon, the header with "agora" at its end and up to two
// lines of body. A banner item draws as the season's banner and, with the phone card switched on, as a phone
// message instead. Its texts come from outside and stay plain.
Item {
    id: root

    // The face's card map: header, body, vice, form ("vice", "phone" or "standard"), label, and the texts.
    property var card: ({})
    readonly property string form: card.form !== undefined ? card.form : "standard"

    signal open()
    signal dismiss()

    implicitWidth: 380

    Accessible.role: Accessible.Button
    Accessible.name: card.label !== undefined ? card.label : ""

    // A card comes in fading; the season's banner also grows from 0.9 at the top, unless motion is reduced.
    transformOrigin: Item.Top
    onVisibleChanged: if (visible) enter.restart()
    ParallelAnimation {
        id: enter
        NumberAnimation {
            target: root
            property: "scale"
            from: root.form === "vice" && !Theme.reduceMotion ? 0.9 : 1
            to: 1
            duration: Theme.reduceMotion ? Theme.motion.reduced.duration : Theme.motion.card.duration
            easing: Theme.reduceMotion ? Theme.motion.reduced.easing : Theme.motion.card.easing
        }
        NumberAnimation {
            target: root
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.reduceMotion ? Theme.motion.reduced.duration : Theme.motion.fade.duration
            easing: Theme.reduceMotion ? Theme.motion.reduced.easing : Theme.motion.fade.easing
        }
    }

    ViceBannerView {
        objectName: "viceBanner"
        visible: root.form === "vice"
        anchors.fill: parent
        card: root.card
    }
    PhoneCardView {
        objectName: "phoneCard"
        visible: root.form === "phone"
        anchors.fill: parent
        card: root.card
    }

    Row {
        objectName: "standardCard"
        visible: root.form === "standard"
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 14
        spacing: 10

        Rectangle {
            width: 28
            height: 28
            radius: 7
            color: "transparent"
            Image {
                id: cardIcon
                anchors.fill: parent
                visible: status === Image.Ready
                sourceSize.width: 56
                sourceSize.height: 56
                source: root.card.icon !== undefined ? root.card.icon : ""
            }
            SymbolIcon {
                visible: !cardIcon.visible
                anchors.centerIn: parent
                name: "bell.badge"
                color: Theme.palette.accent
                pointSize: Theme.font.iconM.pixelSize
            }
        }
        Column {
            width: parent.width - 38
            spacing: 2

            Item {
                width: parent.width
                height: header.implicitHeight
                Text {
                    id: header
                    objectName: "cardHeader"
                    anchors.left: parent.left
                    anchors.right: now.left
                    anchors.rightMargin: 8
                    text: root.card.header !== undefined ? root.card.header : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    color: Theme.palette.text
                    font: Theme.font.headline
                }
                Text {
                    id: now
                    objectName: "cardNow"
                    anchors.right: parent.right
                    anchors.baseline: header.baseline
                    text: root.card.nowText !== undefined ? root.card.nowText : ""
                    textFormat: Text.PlainText
                    color: Theme.palette.text3
                    font: Theme.font.caption
                }
            }
            Text {
                objectName: "cardBody"
                visible: text !== ""
                width: parent.width
                text: root.card.body !== undefined ? root.card.body : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.palette.text2
                font: Theme.font.secondary
            }
        }
    }

    CardSwipe {
        objectName: "cardSwipe"
        anchors.fill: parent
        onOpen: root.open()
        onDismiss: root.dismiss()
    }
}
