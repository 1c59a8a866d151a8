import QtQuick
import Skerrow.Home

// What takes the whole Home tab: the waiting request, else the imminent meeting.
Item {
    id: pane

    property HomeModel home
    readonly property string lead: home ? home.leading : ""
    readonly property string requestID: home ? home.requestID : ""

    // A new request gets a new card rather than an updated one.
    onRequestIDChanged: {
        approval.active = false
        approval.active = Qt.binding(() => pane.lead === "approval")
    }

    Loader {
        id: approval
        anchors.fill: parent
        active: pane.lead === "approval"
        source: "ApprovalSlot.qml"
        onLoaded: item.home = pane.home
    }
    Loader {
        anchors.fill: parent
        active: pane.lead === "meeting"
        source: "MeetingSlot.qml"
        onLoaded: item.home = pane.home
    }
}
