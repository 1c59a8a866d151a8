import QtQuick
import "chrome"
import Skerrow.Design
import Skerrow.Island

// The open island as the current settings make it, scaled down to fit above a page of the settings window.
// Nothing in it reacts to the pointer.
Column {
    id: root

    property IslandPreviewModel model: null
    readonly property real maxHeight: 190

    // The scene is placed from the time it comes on screen.
    onVisibleChanged: if (visible && model) model.appeared()
    onModelChanged: if (visible && model) model.appeared()

    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    spacing: 8

    Text {
        text: root.model ? root.model.caption : ""
        font.pixelSize: 11
        color: Theme.window.text3
    }

    Item {
        id: frame
        width: root.width - root.leftPadding - root.rightPadding
        height: root.maxHeight
        Accessible.role: Accessible.Graphic
        Accessible.name: root.model ? root.model.accessibleName : ""

        readonly property size open: root.model ? root.model.openSize : Qt.size(0, 0)
        readonly property real factor: root.model ? root.model.scale(width) : 0

        Item {
            objectName: "scaledIsland"
            width: frame.open.width * frame.factor
            height: frame.open.height * frame.factor
            anchors.horizontalCenter: parent.horizontalCenter

            IslandPlaceholder {
                width: frame.open.width
                height: frame.open.height
                scale: frame.factor
                transformOrigin: Item.TopLeft
                interactive: false

                shellSize: root.model ? root.model.shellSize : Qt.size(200, 28)
                openSize: frame.open
                wing: root.model ? root.model.layoutWing : 0
                wingsVisible: root.model ? root.model.activityVisible : false
                cardHeight: root.model ? root.model.cardHeight : 0
                priming: root.model ? root.model.priming : false
                expanded: root.model ? root.model.expanded : false
                contentVisible: root.model ? root.model.contentVisible : false
                sizeMotion: root.model ? root.model.sizeMotion : "none"
                contentMotion: root.model ? root.model.contentMotion : "none"
            }
            // The tab strip and pages as the settings make them.
            OpenIsland {
                width: frame.open.width
                height: frame.open.height
                scale: frame.factor
                transformOrigin: Item.TopLeft
                enabled: false
                model: root.model
            }
        }
    }
}
