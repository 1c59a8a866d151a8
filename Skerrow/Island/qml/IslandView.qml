import QtQuick
import "chrome"
import Skerrow.Design
import Skerrow.Island

// The island's root view, in the part of the panel the island occupies: the island's face drawn from the face
// model, the open island's strip and pages over it, with hover, clicks and drops going back to the island model.
Item {
    id: root

    // The island model it acts on.
    property IslandModel model: null
    // The IslandFace it draws.
    property IslandFace face: null
    // The island's rectangle in the panel, set by the panel after each layout.
    property rect islandRect: Qt.rect(0, 0, width, height)
    // False for a copy that only shows.
    property bool interactive: true
    // The island can be timed: its start-up drawing is done.
    readonly property bool ready: warmUp.done

    // The pointer is over the island while it is over the island's body or, open, over the strip and pages on
    // top of it, whose buttons take the hover from the body. Told once the pointer has settled in one of them.
    property bool bodyHovered: false
    readonly property bool pointerInside: interactive && (bodyHovered || openIsland.hovered)
    property bool toldInside: false
    onPointerInsideChanged: settle.restart()
    Timer {
        id: settle
        interval: 0
        onTriggered: {
            if (root.pointerInside === root.toldInside) return
            root.toldInside = root.pointerInside
            if (root.model) root.model.viewHoverChanged(root.pointerInside)
        }
    }

    // The island as drawn under the open island's snow. While the snow falls over the settled open island, all
    // of it is one picture: each frame of the snow then draws that picture and moves the flakes. OpenGL draws it
    // as the island's layer. The software renderer repaints a layer's whole area at every frame, so there it is
    // a picture of its own, kept while the look lasts, repainted only where a flake moved and drawn again only
    // when the island changes. The island itself is then kept out of the window's own drawing, which would
    // otherwise work out a repaint for each of its parts under every flake that moved.
    readonly property bool softwareRenderer: GraphicsInfo.api === GraphicsInfo.Software
    ShaderEffectSource {
        id: drawnSource
        sourceItem: root.softwareRenderer && Theme.season === "christmas" ? drawn : null
        live: snowSettled.settled
        hideSource: snowSettled.settled
        visible: false
        textureMirroring: ShaderEffectSource.NoMirroring
    }
    PicturedItem {
        id: drawn
        objectName: "drawnIsland"
        anchors.fill: parent
        layer.enabled: snowSettled.settled && !root.softwareRenderer
        pictured: snowSettled.settled && root.softwareRenderer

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
            rehearsalReady: openIsland.status === Loader.Ready
        }

        IslandBody {
            id: body
            objectName: "islandBody"
            x: root.islandRect.x
            y: root.islandRect.y
            width: root.islandRect.width
            height: root.islandRect.height
            face: root.face
            interactive: root.interactive

            onHoverChanged: inside => { root.bodyHovered = inside }
            onClicked: { if (root.model) root.model.clickOpen() }
        }

        // The open island's tab strip, pages, drop zones and footer, inside the open outline. Made once the closed
        // island's first frame is on the screen (at once for a copy that only shows), so that the first frame waits
        // for none of it; then drawn unseen once, so that the first open only shows what is ready, and rehearsed by
        // the warm-up. An open that comes before makes it as the panel opens, ahead of the open's own schedule.
        // Hidden while closed, so that nothing of it takes the pointer from the closed island.
        Loader {
            id: openIsland
            readonly property bool expanded: root.model !== null && root.model.expanded
            readonly property bool rehearsing: warmUp.rehearsal > 0 && !expanded
            // The open island's own, once it is made.
            property bool hovered: false
            active: warmUp.begun || (root.model !== null && root.model.panelOpen) || expanded
            z: rehearsing ? -1 : 0
            // By its address, so that its types are compiled apart from the closed island's (at start, beside the
            // first frame) rather than ahead of it.
            source: "OpenIslandLoaded.qml"
        }
    }

    LayerPicture {
        objectName: "drawnPicture"
        anchors.fill: drawn
        source: drawnSource
        visible: snowSettled.settled && root.softwareRenderer
    }

    // The snow over the open island, framed to the island's current size and cut to its shape.
    SeasonOverlay {
        id: openSnow
        objectName: "openSeasonLayer"
        readonly property Item frame: body.frame
        x: body.x + frame.x
        y: body.y + frame.y
        width: frame.width
        height: frame.height
        visible: root.face ? root.face.seasonLayer === 1 : false
        active: visible
        place: "front"
        paintSize: root.face ? root.face.openSize : Qt.size(0, 0)
        radius: root.face ? root.face.radius : 0
        topRadius: root.face ? root.face.topRadius : 0
    }
    // Once the open island has settled under the snow (its frame at the open size and its content in, well within
    // a second), it is drawn as one picture. Not during the open itself: each of its frames would then draw the
    // island twice, and the open's frames are the ones its schedule waits on.
    // Not while the pointer moves over it either: each button it passes shows its hover, and each such change
    // would draw the whole picture again. The island is drawn as it is then, and pictured once the pointer rests.
    // Qt Quick sends the hover again after frames, at the same place: only a new place is a move.
    HoverHandler {
        property point at
        enabled: drawnSource.sourceItem !== null
        onPointChanged: {
            if (point.scenePosition === at) return
            at = point.scenePosition
            pointerRest.pointerMoves = true
            pointerRest.restart()
        }
    }
    Timer {
        id: pointerRest
        property bool pointerMoves: false
        interval: 1000
        onTriggered: pointerMoves = false
    }
    Timer {
        id: snowSettled
        readonly property bool snowing: openSnow.visible && !Theme.reduceMotion && openIsland.expanded
                                        && !pointerRest.pointerMoves
        property bool settled: false
        interval: 1000
        onSnowingChanged: {
            settled = false
            if (snowing) restart()
            else stop()
        }
        onTriggered: settled = snowing
    }

    // Files can be dragged onto the island whether it is open or closed.
    IslandDropTarget {
        objectName: "dropTarget"
        readonly property bool open: root.model !== null && root.model.expanded
        enabled: root.interactive && root.model !== null
        x: root.islandRect.x + (root.islandRect.width - width) / 2
        y: root.islandRect.y
        width: !root.model ? 0 : open ? root.model.openSize.width
                                      : root.model.shellSize.width + (root.model.activityVisible ? 2 * root.model.layoutWing : 0)
        height: !root.model ? 0 : open ? root.model.openSize.height : root.model.shellSize.height
        model: root.model
    }
}
