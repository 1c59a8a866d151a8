import QtQuick
import Skerrow.Island

// The island's root view, in the part of the panel the island occupies: the island's face drawn from the face
// model, with hover and clicks going back to the island model.
Item {
    id: root

    // The island model it acts on.
    property IslandModel model: null
    // The IslandFace it draws.
    property var face: null
    // The island's rectangle in the panel, set by the panel after each layout.
    property rect islandRect: Qt.rect(0, 0, width, height)
    // False for a copy that only shows.
    property bool interactive: true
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
        wanted: root.interactive && root.face !== null
        x: root.islandRect.x
        y: root.islandRect.y
        width: root.islandRect.width
        height: root.islandRect.height
        shellSize: root.face ? root.face.shellSize : Qt.size(200, 28)
        openSize: root.face ? root.face.openSize : Qt.size(780, 300)
    }

    IslandBody {
        objectName: "islandBody"
        x: root.islandRect.x
        y: root.islandRect.y
        width: root.islandRect.width
        height: root.islandRect.height
        face: root.face
        pageTitle: root.model ? root.model.tabTitle : ""
        interactive: root.interactive

        onHoverChanged: inside => { if (root.model) root.model.hoverChanged(inside) }
        onClicked: { if (root.model) root.model.clickOpen() }
    }
}
