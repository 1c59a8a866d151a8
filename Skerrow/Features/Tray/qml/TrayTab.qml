import QtQuick
import Skerrow.Tray

// The Tray tab: the files card, and the actions card 200 points wide beside it.
Item {
    id: tab

    property TrayPageModel model: null
    // Files are being dragged over the island.
    property bool dropTargeted: false

    Row {
        anchors.fill: parent
        spacing: 12

        FilesCard {
            objectName: "filesCard"
            width: parent.width - actions.width - parent.spacing
            height: parent.height
            model: tab.model
            dropTargeted: tab.dropTargeted
        }
        ActionsCard {
            id: actions
            objectName: "actionsCard"
            width: 200
            height: parent.height
            model: tab.model
        }
    }
}
