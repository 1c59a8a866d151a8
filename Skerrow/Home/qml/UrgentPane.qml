import QtQuick
import Skerrow.Home
import Skerrow.Home.Cards

// What takes the whole Home tab: the waiting request, else the imminent meeting.
Item {
    id: pane

    property HomeModel home
    // The approval card's model; without one the request shows on a plain slot.
    property ApprovalCardModel approvalModel: null
    readonly property string lead: home ? home.leading : ""
    readonly property string requestID: home ? home.requestID : ""

    // A new request gets a new card rather than an updated one. While the pane is not drawn (the island closed)
    // the card is made anew only once it is, however many requests came and went meanwhile.
    property bool cardStale: false
    onRequestIDChanged: renewCard()
    onVisibleChanged: if (visible && cardStale) renewCard()

    function renewCard() {
        if (!pane.visible) {
            pane.cardStale = true
            return
        }
        pane.cardStale = false
        approval.active = false
        approval.active = Qt.binding(() => pane.lead === "approval")
    }

    Component {
        id: approvalCard
        ApprovalCard {}
    }
    Component {
        id: approvalSlot
        ApprovalSlot {}
    }

    Loader {
        id: approval
        anchors.fill: parent
        active: pane.lead === "approval"
        sourceComponent: pane.approvalModel ? approvalCard : approvalSlot
        onLoaded: {
            if (pane.approvalModel) item.model = pane.approvalModel
            else item.home = pane.home
        }
    }
    // The imminent meeting, sharing its row 60 to 40 with today's list when that holds two events or more.
    Item {
        id: meetingRow
        objectName: "meetingRow"
        anchors.fill: parent
        visible: pane.lead === "meeting"
        readonly property bool withList: pane.home !== null && pane.home.showsTodayList

        Loader {
            objectName: "meetingPane"
            width: meetingRow.withList ? (meetingRow.width - 12) * 0.6 : meetingRow.width
            height: meetingRow.height
            active: pane.lead === "meeting"
            source: "MeetingSlot.qml"
            onLoaded: item.home = pane.home
        }
        Loader {
            objectName: "todayPane"
            x: meetingRow.width - width
            width: (meetingRow.width - 12) * 0.4
            height: meetingRow.height
            active: pane.lead === "meeting" && meetingRow.withList
            source: "TodaySlot.qml"
            onLoaded: item.home = pane.home
        }
    }
}
