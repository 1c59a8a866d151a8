import QtQuick
import Skerrow.Island

// The island's root view, in the part of the panel the island occupies: the island's face drawn from the face
// model, with hover, clicks and the card's actions going back to the island model. A copy without a face (the
// settings preview) draws the plain island at the model's sizes.
Item {
    id: root

    // The island model it acts on.
    property var model: null
    // The IslandFace it draws; null for the plain drawing.
    property var face: null
    // The island's rectangle in the panel, set by the panel after each layout.
    property rect islandRect: Qt.rect(0, 0, width, height)
    // False for a copy that only shows.
    property bool interactive: true
    // The island can be timed: its start-up drawing is done.
    readonly property bool ready: warmUp.done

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
        visible: root.face !== null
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

    IslandPlaceholder {
        visible: root.face === null
        x: root.islandRect.x
        y: root.islandRect.y
        width: root.islandRect.width
        height: root.islandRect.height
        shellSize: root.model ? root.model.shellSize : Qt.size(200, 28)
        openSize: root.model ? root.model.openSize : Qt.size(780, 300)
        expanded: root.model ? root.model.expanded : false
        contentVisible: root.model ? root.model.contentVisible : false
        pageTitle: root.model ? root.model.tabTitle : ""
        sizeMotion: root.model ? root.model.sizeMotion : 0
        contentMotion: root.model ? root.model.contentMotion : 0
        interactive: false
    }
}
