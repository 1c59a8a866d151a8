import QtQuick
import Skerrow.Design
import Skerrow.Island

// The card of a mirrored notification under the notch: the icon, the header with "agora" at its end and up to two
// lines of body. A banner item draws as the season's banner and, with the phone card switched on, as a phone
// message instead. Its texts come from outside and stay plain.
Item {
    id: root

    // The face's card; absent while there is none.
    property cardFace card
    readonly property bool present: card.present
    // What is drawn: the card on show, or the last one while it leaves.
    property cardFace shown
    readonly property string form: shown.form

    signal open()
    signal dismiss()

    implicitWidth: 380
    visible: present || leave.running

    Accessible.role: Accessible.Button
    Accessible.name: shown.label

    // A card comes in and leaves fading; the season's banner also grows from 0.9 at the top and shrinks back to it,
    // unless motion is reduced. A card that replaces the one on show takes its place without either.
    transformOrigin: Item.Top
    readonly property real restScale: form === "vice" && !Theme.reduceMotion ? 0.9 : 1
    readonly property ThemeAnimation scaleMotion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.card
    readonly property ThemeAnimation fadeMotion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fade
    // Asks the card itself: `present` may not have followed it yet.
    onCardChanged: if (card.present) shown = card
    onPresentChanged: present ? comeIn() : goOut()
    Component.onCompleted: if (present) comeIn()
    function comeIn() {
        shown = card
        leave.stop()
        enter.restart()
    }
    function goOut() {
        enter.stop()
        leave.restart()
    }
    ParallelAnimation {
        id: enter
        NumberAnimation {
            target: root
            property: "scale"
            from: root.restScale
            to: 1
            duration: root.scaleMotion.duration
            easing: root.scaleMotion.easing
        }
        NumberAnimation {
            target: root
            property: "opacity"
            from: 0
            to: 1
            duration: root.fadeMotion.duration
            easing: root.fadeMotion.easing
        }
    }
    ParallelAnimation {
        id: leave
        NumberAnimation {
            target: root
            property: "scale"
            to: root.restScale
            duration: root.scaleMotion.duration
            easing: root.scaleMotion.easing
        }
        NumberAnimation {
            target: root
            property: "opacity"
            to: 0
            duration: root.fadeMotion.duration
            easing: root.fadeMotion.easing
        }
    }

    // Each form is made the first time a card takes it.
    // The linter of this Qt cannot follow ids into a component.
    // qmllint disable unqualified
    MadeWhenWanted {
        wanted: root.shown.present && root.form === "vice"
        anchors.fill: parent
        sourceComponent: ViceBannerView {
            objectName: "viceBanner"
            card: root.shown
        }
    }
    MadeWhenWanted {
        wanted: root.shown.present && root.form === "phone"
        anchors.fill: parent
        sourceComponent: PhoneCardView {
            objectName: "phoneCard"
            card: root.shown
        }
    }
    MadeWhenWanted {
        wanted: root.shown.present && root.form === "standard"
        anchors.fill: parent
        sourceComponent: standardCard
    }

    Component {
        id: standardCard
        Item {
            Row {
                objectName: "standardCard"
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
                        source: root.shown.icon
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
                            text: root.shown.header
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
                            text: root.shown.nowText
                            textFormat: Text.PlainText
                            color: Theme.palette.text3
                            font: Theme.font.caption
                        }
                    }
                    Text {
                        objectName: "cardBody"
                        visible: text !== ""
                        width: parent.width
                        text: root.shown.body
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Theme.palette.text2
                        font: Theme.font.secondary
                    }
                }
            }
        }
    }
    // qmllint enable unqualified

    // A card on its way out takes no more taps.
    CardSwipe {
        objectName: "cardSwipe"
        anchors.fill: parent
        enabled: root.present
        onOpen: root.open()
        onDismiss: root.dismiss()
    }
}
