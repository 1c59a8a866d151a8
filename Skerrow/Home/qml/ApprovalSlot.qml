import QtQuick
import Skerrow.Design
import Skerrow.Home

// Where the approval card of a waiting request goes; until it exists, the request's title on the card look.
IslandCard {
    id: slot

    property HomeModel home
    // Taken once: this card belongs to one request.
    property string requestID

    objectName: "approvalSlot"
    tint: Qt.alpha(Theme.palette.timer, 0.3)
    onHomeChanged: if (home && requestID === "") requestID = home.requestID

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 4
        Text {
            width: parent.width
            text: slot.home ? slot.home.requestTitle : ""
            font: Theme.font.headline
            color: Theme.palette.text
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Text {
            width: parent.width
            visible: slot.home !== null && slot.home.requestCount > 1
            text: slot.home ? "+" + (slot.home.requestCount - 1) : ""
            font: Theme.font.caption
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
    }
}
