import QtQuick
import Skerrow.Design

// The session's and the week's ring of the Claude glance, side by side in the middle of their space.
Item {
    id: rings

    // The page model's two rings.
    property var ringList: []

    objectName: "usageRings"

    Row {
        anchors.centerIn: parent
        spacing: 24
        UsageRing {
            objectName: "ringSession"
            ringData: rings.ringList.length > 0 ? rings.ringList[0] : ({})
            tint: Theme.palette.accent2
            textRoom: (rings.width - 24) / 2 - 122
        }
        UsageRing {
            objectName: "ringWeek"
            ringData: rings.ringList.length > 1 ? rings.ringList[1] : ({})
            tint: Qt.rgba(Theme.palette.accent2.r, Theme.palette.accent2.g, Theme.palette.accent2.b, 0.75)
            textRoom: (rings.width - 24) / 2 - 122
        }
    }
}
