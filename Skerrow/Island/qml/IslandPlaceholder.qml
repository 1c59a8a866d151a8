import QtQuick

// A plain drawing of the island: the closed bar, its wings, a card under them and
// the open island, each at the size the model computes, hanging from the top centre of the panel.
Item {
    id: root

    property size shellSize: Qt.size(200, 28)
    property size openSize: Qt.size(780, 300)
    // Width of each wing while the wings show.
    property real wing: 0
    property bool wingsVisible: false
    // Height of the notification card under the wings; 0 without one.
    property real cardHeight: 0
    property bool priming: false
    property bool expanded: false
    property bool contentVisible: false
    property string pageTitle: ""
    // False for a copy that only shows: it neither hovers nor clicks.
    property bool interactive: true
    // The model's animation names (see IslandAnimation): of the latest change of the outline, and of the pages.
    property string sizeMotion: "none"
    property string contentMotion: "none"

    signal hoverChanged(bool inside)
    signal clicked()
    signal cardDismissed()

    readonly property real closedWidth: shellSize.width + (wingsVisible ? 2 * wing : 0) + (priming ? 12 : 0)
    readonly property real closedHeight: shellSize.height + (priming ? 3 : 0)
    readonly property bool cardShown: !expanded && cardHeight > 0

    readonly property var durations: ({ none: 0, openSpring: 420, closeSpring: 340, fade: 150, contentIn: 320,
                                        contentOut: 200 })
    function duration(motion) {
        return durations[motion] || 0
    }
    function easing(motion) {
        return motion === "fade" ? Easing.InOutQuad : Easing.OutCubic
    }

    Rectangle {
        id: island
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        color: "black"
        radius: root.expanded ? 24 : 10
        width: root.expanded ? root.openSize.width : Math.max(root.closedWidth, root.cardShown ? 380 : 0)
        height: root.expanded ? root.openSize.height : root.closedHeight + (root.cardShown ? root.cardHeight : 0)

        Behavior on width {
            NumberAnimation { duration: root.duration(root.sizeMotion); easing.type: root.easing(root.sizeMotion) }
        }
        Behavior on height {
            NumberAnimation { duration: root.duration(root.sizeMotion); easing.type: root.easing(root.sizeMotion) }
        }

        // The top edge meets the screen border square.
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: Math.min(parent.height, 12)
            color: "black"
        }

        Text {
            anchors.centerIn: parent
            text: root.pageTitle
            color: "white"
            font.pixelSize: 18
            opacity: root.contentVisible ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: root.duration(root.contentMotion); easing.type: root.easing(root.contentMotion) }
            }
        }

        Rectangle {
            id: card
            visible: root.cardShown
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 6 }
            height: Math.max(root.cardHeight - 8, 0)
            radius: 8
            color: "#202020"

            TapHandler {
                enabled: root.interactive
                onTapped: root.cardDismissed()
            }
        }

        HoverHandler {
            enabled: root.interactive
            onHoveredChanged: root.hoverChanged(hovered)
        }
        TapHandler {
            enabled: root.interactive && !root.expanded && !root.cardShown
            onTapped: root.clicked()
        }
    }
}
