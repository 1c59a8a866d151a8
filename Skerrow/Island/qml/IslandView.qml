import QtQuick
import Skerrow.Island

// The island's root view: for now a plain drawing of the island at the model's sizes, in the part of the panel
// the island occupies.
Item {
    id: root

    // The island model it draws.
    property IslandModel model: null
    // The island's rectangle in the panel, set by the panel after each layout.
    property rect islandRect: Qt.rect(0, 0, width, height)
    // False for a copy that only shows.
    property bool interactive: true
    // The Sessions tab's page model; its page shows while the open island is on that tab.
    property var sessionsPage: null
    readonly property bool sessionsShown: interactive && sessionsPage !== null && model !== null && model.expanded
                                          && model.tab === "sessions"
    // The pointer is on the island, or on the Sessions page that lies over it and takes the hover from it.
    property bool shellHovered: false
    readonly property bool hovered: shellHovered || pageHover.hovered
    onHoveredChanged: if (model) model.hoverChanged(hovered)
    // The island can be timed: its start-up drawing is done.
    readonly property bool ready: warmUp.done

    // Until the Home page has its cards, a waiting request is what leads it; the model hears of it as the page
    // would tell it, again after it asked for the request to be shown anew.
    readonly property string homeLead: model && model.attention && model.tab === "home" && model.contentVisible
                                       ? "approval" : ""
    function reportHomeLead() {
        if (root.interactive && root.model && root.model.nowShowing !== root.homeLead)
            root.model.nowShowing = root.homeLead
    }
    onHomeLeadChanged: reportHomeLead()
    Connections {
        target: root.model
        enabled: root.interactive
        ignoreUnknownSignals: true
        function onNowShowingNameChanged() { leadAgain.restart() }
    }
    Timer {
        id: leadAgain
        interval: 0
        onTriggered: root.reportHomeLead()
    }

    // Only the real island readies the renderer; a copy that only shows has no first hover to wait for.
    IslandWarmUp {
        id: warmUp
        wanted: root.interactive
        x: root.islandRect.x
        y: root.islandRect.y
        width: root.islandRect.width
        height: root.islandRect.height
        shellSize: root.model ? root.model.shellSize : Qt.size(200, 28)
        openSize: root.model ? root.model.openSize : Qt.size(780, 300)
    }

    IslandPlaceholder {
        x: root.islandRect.x
        y: root.islandRect.y
        width: root.islandRect.width
        height: root.islandRect.height

        shellSize: root.model ? root.model.shellSize : Qt.size(200, 28)
        openSize: root.model ? root.model.openSize : Qt.size(780, 300)
        wing: root.model ? root.model.layoutWing : 0
        wingsVisible: root.model ? root.model.activityVisible : false
        cardHeight: root.model ? root.model.cardHeight : 0
        priming: root.model ? root.model.priming : false
        expanded: root.model ? root.model.expanded : false
        contentVisible: root.model ? root.model.contentVisible : false
        pageTitle: root.model && !root.sessionsShown ? root.model.tabTitle : ""
        sizeMotion: root.model ? root.model.sizeMotion : 0
        contentMotion: root.model ? root.model.contentMotion : 0
        interactive: root.interactive

        onHoverChanged: inside => root.shellHovered = inside
        onClicked: { if (root.model) root.model.clickOpen() }
        onCardDismissed: { if (root.model) root.model.dismissCard() }
    }

    // Until the open island's page host arrives, the Sessions page lies over the open island's middle.
    Loader {
        id: sessions
        objectName: "sessionsPageLoader"
        readonly property size open: root.model ? root.model.openSize : Qt.size(780, 300)
        x: root.islandRect.x + (root.islandRect.width - open.width) / 2 + 16
        y: root.islandRect.y + 36
        width: open.width - 32
        height: open.height - 52
        opacity: root.model && root.model.contentVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        HoverHandler {
            id: pageHover
            enabled: root.sessionsShown
        }
    }
    onSessionsShownChanged: {
        if (sessionsShown) {
            sessions.setSource("qrc:/qt-project.org/imports/Skerrow/Agents/qml/SessionsPage.qml", { page: sessionsPage })
        } else {
            sessions.setSource("")
        }
    }
}
