import QtQuick

// The island drawn once in each look it takes, for the renderer's sake: these first frames prepare what the
// first hover, open and card would otherwise prepare while the main thread waits. It lies under the island and
// outside the window's shape, so nothing of it shows.
IslandPlaceholder {
    id: root

    // False draws nothing at all.
    property bool wanted: true
    // Every look has reached the screen (or none was wanted); from the next frame on nothing of it is drawn.
    readonly property bool done: !wanted || look >= 5

    // Each look stays for two swapped frames, so its animation has drawn at least one step.
    property int frames: 0
    readonly property int look: Math.floor(frames / 2)

    visible: !done

    interactive: false
    priming: look === 1
    expanded: look === 2 || look === 3
    contentVisible: look === 3
    wingsVisible: look === 4
    wing: 72
    cardHeight: look === 4 ? 60 : 0
    pageTitle: "Início"
    sizeMotion: "openSpring"
    contentMotion: "contentIn"

    Connections {
        target: root.Window.window
        enabled: !root.done
        function onFrameSwapped() { root.frames += 1 }
    }
}
