import QtQuick
import Skerrow.Design
import Skerrow.Home

// The 34-point row above the grid: the meeting in progress, or the request for calendar access.
Rectangle {
    id: strip

    property HomeModel home
    readonly property bool meeting: home !== null && home.strip === "meeting"

    objectName: "homeTopStrip"
    implicitHeight: 34
    radius: 10
    color: meeting ? Qt.alpha(Theme.palette.accent2, 0.5) : Theme.palette.card

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Rectangle {
            visible: strip.meeting
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: Theme.palette.accent2
        }
        SymbolIcon {
            visible: !strip.meeting
            anchors.verticalCenter: parent.verticalCenter
            name: "calendar"
            pointSize: Theme.font.iconS.pixelSize
            color: Theme.palette.text3
            Accessible.ignored: true
        }
        Text {
            objectName: "stripDay"
            visible: !strip.meeting
            anchors.verticalCenter: parent.verticalCenter
            text: strip.home ? strip.home.stripDay : ""
            font: Theme.font.captionBold
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
        Text {
            objectName: "stripTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, strip.width - 220)
            text: strip.home ? strip.home.stripTitle : ""
            font: strip.meeting ? Theme.font.rowTitle : Theme.font.secondary
            color: strip.meeting ? Theme.palette.text : Theme.palette.text3
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
    Text {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: strip.meeting
        text: strip.home ? strip.home.stripDetail : ""
        font: Theme.font.secondary
        color: Theme.palette.text2
        textFormat: Text.PlainText
    }
    // The meeting strip is one button back to the call; without a link it is disabled and its help names the
    // meeting.
    IslandButton {
        objectName: "joinLiveButton"
        anchors.fill: parent
        visible: strip.meeting
        enabled: strip.home !== null && strip.home.liveJoinable
        contentItem: Item {}
        Accessible.name: strip.home ? strip.home.stripTitle : ""
        Accessible.description: strip.home ? strip.home.stripHint : ""
        onClicked: strip.home.joinLive()
    }
    IslandHelp {
        visible: strip.meeting
        text: strip.home ? strip.home.stripHelp : ""
    }
    IslandButton {
        id: allow
        objectName: "allowCalendarButton"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: !strip.meeting
        text: strip.home ? strip.home.allowTitle : ""
        contentItem: CardPillLabel { title: allow.text; prominent: true }
        onClicked: strip.home.allowCalendar()
    }
}
