import QtQuick
import "chrome"
import Skerrow.Design

// The open island as the island's view loads it: `root`, `openIsland` and `warmUp` are the view's, seen
// through the loader's context.
// The linter of this Qt cannot follow ids through a loader's context.
// qmllint disable unqualified
OpenIsland {
    id: open
    objectName: "openIsland"
    property bool drawnOnce: false
    rehearsing: openIsland.rehearsing
    visible: root.model !== null && (openIsland.expanded || !drawnOnce || rehearsing)
    opacity: openIsland.expanded ? 1 : rehearsing ? warmUp.rehearsal : 0
    x: root.islandRect.x + (root.islandRect.width - width) / 2
    y: root.islandRect.y
    width: root.model ? root.model.openSize.width : 0
    height: root.model ? root.model.openSize.height : 0
    model: root.model
    enabled: root.interactive
    onHoveredChanged: openIsland.hovered = hovered
    // In the christmas look the pages are drawn into a layer of their own, so that each frame of the snow
    // over the open island moves its flakes over that one picture instead of drawing every page again.
    // The layer stays while the look does, closed too: made at each open, it held the main thread in the
    // open's first frames. The rehearsal draws it first. The software renderer repaints only where a flake moved,
    // but a layer's whole picture at every frame: there the pages are drawn as they are.
    layer.enabled: Theme.season === "christmas" && !Theme.reduceMotion && !root.softwareRenderer

    Connections {
        target: open.Window.window
        enabled: !open.drawnOnce
        function onFrameSwapped() { open.drawnOnce = true }
    }
}
// qmllint enable unqualified
