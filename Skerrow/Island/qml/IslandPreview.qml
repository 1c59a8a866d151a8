import QtQuick

// The open island as the current settings make it, scaled down to fit above a page of the settings window.
// Nothing in it reacts to the pointer.
Column {
    id: root

    // An IslandPreviewModel.
    property var model: null
    readonly property real maxHeight: 190

    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    spacing: 8

    Text {
        text: root.model ? root.model.caption : ""
        font.pixelSize: 11
        color: "#8a8a8e"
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

            IslandView {
                width: frame.open.width
                height: frame.open.height
                scale: frame.factor
                transformOrigin: Item.TopLeft
                model: root.model
                interactive: false
            }
        }
    }
}
