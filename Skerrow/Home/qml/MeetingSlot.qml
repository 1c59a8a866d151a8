import QtQuick
import Skerrow.Design
import Skerrow.Home

// The imminent meeting's card: its countdown badge, its title, its times and call, joining and postponing. As the
// height shrinks the title keeps one line, then the times go; a narrow card shows its buttons as icons.
IslandCard {
    id: slot

    property HomeModel home
    readonly property real roomForText: height - 40 - badge.height - buttons.height - 3 * 8
    readonly property bool showsRange: roomForText >= titleLine.height + 8 + range.implicitHeight
    readonly property int titleLines: roomForText >= 2 * titleLine.height + 8 + range.implicitHeight ? 2 : 1
    readonly property bool iconOnly: wideButtons.implicitWidth > width - 40

    objectName: "meetingSlot"
    // The colour of the meeting's calendar, the theme's blue when it has none.
    tint: Qt.alpha(home && home.meetingColor.a > 0 ? home.meetingColor : Theme.palette.blue, 0.5)

    component Action: IslandButton {
        id: action
        property string symbol
        property color fg
        property color bg
        property bool iconOnly: false
        contentItem: Row {
            leftPadding: 16
            rightPadding: 16
            height: 32
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: action.symbol
                pointSize: Theme.font.headlineL.pixelSize
                color: action.fg
            }
            Text {
                visible: !action.iconOnly
                anchors.verticalCenter: parent.verticalCenter
                text: action.text
                font: Theme.font.headlineL
                color: action.fg
                textFormat: Text.PlainText
            }
        }
        background: Rectangle {
            implicitHeight: 32
            radius: height / 2
            color: action.bg
        }
        IslandHelp { text: action.text }
    }

    Text { id: titleLine; visible: false; text: "M"; font: Theme.font.eventTitle }

    Column {
        x: 20
        y: 20
        width: slot.width - 40
        spacing: 8
        Text {
            id: badge
            objectName: "meetingBadge"
            text: slot.home ? slot.home.meetingBadge : ""
            font: Theme.font.labelBoldL
            color: Theme.palette.info
            textFormat: Text.PlainText
        }
        Text {
            objectName: "meetingTitle"
            width: parent.width
            text: slot.home ? slot.home.meetingTitle : ""
            font: Theme.font.eventTitle
            color: Theme.palette.text
            wrapMode: Text.Wrap
            maximumLineCount: slot.titleLines
            elide: Text.ElideRight
            textFormat: Text.PlainText
            IslandHelp { text: parent.text }
        }
        Text {
            id: range
            objectName: "meetingRange"
            visible: slot.showsRange
            width: parent.width
            text: slot.home ? slot.home.meetingRange : ""
            font: Theme.font.iconM
            color: Theme.palette.text2
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
    Row {
        id: buttons
        x: 20
        y: slot.height - 20 - height
        spacing: 8
        Action {
            objectName: "joinButton"
            visible: slot.home !== null && slot.home.meetingJoinable
            text: slot.home ? slot.home.joinTitle : ""
            symbol: "video"
            fg: Theme.palette.onAccent
            bg: Theme.palette.text
            iconOnly: slot.iconOnly
            onClicked: slot.home.joinMeeting()
        }
        Action {
            objectName: "postponeButton"
            text: slot.home ? slot.home.postponeTitle : ""
            symbol: "alarm"
            fg: Theme.palette.text
            bg: Theme.palette.cardStrong
            iconOnly: slot.iconOnly
            onClicked: slot.home.postponeMeeting()
        }
    }
    // The buttons with their titles, measured only.
    Row {
        id: wideButtons
        visible: false
        spacing: 8
        Text { text: slot.home ? slot.home.joinTitle : ""; font: Theme.font.headlineL; leftPadding: 16 + 24; rightPadding: 16 }
        Text { text: slot.home ? slot.home.postponeTitle : ""; font: Theme.font.headlineL; leftPadding: 16 + 24; rightPadding: 16 }
    }
}
