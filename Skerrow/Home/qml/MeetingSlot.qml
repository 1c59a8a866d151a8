import QtQuick
import Skerrow.Design
import Skerrow.Home

// The imminent meeting's card: its countdown badge, its title, joining and postponing.
IslandCard {
    id: slot

    property HomeModel home

    objectName: "meetingSlot"
    // The colour of the meeting's calendar, the theme's blue when it has none.
    tint: Qt.alpha(home && home.meetingColor.a > 0 ? home.meetingColor : Theme.palette.blue, 0.5)

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 6
        Text {
            text: slot.home ? slot.home.meetingBadge : ""
            font: Theme.font.captionBold
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
        Text {
            width: parent.width
            text: slot.home ? slot.home.meetingTitle : ""
            font: Theme.font.headline
            color: Theme.palette.text
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Row {
            spacing: 8
            IslandButton {
                id: join
                objectName: "joinButton"
                enabled: slot.home !== null && slot.home.meetingJoinable
                text: slot.home ? slot.home.joinTitle : ""
                contentItem: CardPillLabel { title: join.text; prominent: true }
                onClicked: slot.home.joinMeeting()
            }
            IslandButton {
                id: postpone
                objectName: "postponeButton"
                text: slot.home ? slot.home.postponeTitle : ""
                contentItem: CardPillLabel { title: postpone.text; prominent: true }
                onClicked: slot.home.postponeMeeting()
            }
        }
    }
}
