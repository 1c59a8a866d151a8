import QtQuick
import Skerrow.Camera
import Skerrow.RegionWatch
import Skerrow.Shortcuts
import Skerrow.Island as Island

// The Shortcuts page, over the shortcuts' page model that the island model carries; the teleprompter and the
// camera mirror take the page's place while one is open, and the region watch's card takes it while the watch
// needs the screen, runs or has ended.
Item {
    id: wrapper

    // The island model, which every page is given.
    property Island.IslandSurface model: null
    readonly property var pages: wrapper.model ? wrapper.model.pages : null
    readonly property string content: (wrapper.pages && wrapper.pages.shortcuts) ? wrapper.pages.shortcuts.content
                                                                                 : "grid"

    ShortcutsTab {
        visible: wrapper.content !== "prompter" && wrapper.content !== "mirror"
        anchors.fill: parent
        model: (wrapper.pages && wrapper.pages.shortcuts) || null
        dragging: wrapper.model ? wrapper.model.dropTargeted : false
    }

    RegionWatchCard {
        anchors.fill: parent
        watch: (wrapper.pages && wrapper.pages.watch) || null
    }
    // The linter of this Qt cannot follow ids into a component.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: wrapper.content === "prompter"
        sourceComponent: TeleprompterView {
            prompter: wrapper.model.prompter
            onKeyboardRequested: wanted => wrapper.model.requestKeyboard(wanted)
        }
    }
    Loader {
        anchors.fill: parent
        active: wrapper.content === "mirror"
        sourceComponent: MirrorView {
            camera: wrapper.model.camera
            onCloseRequested: wrapper.pages.shortcuts.closeTool()
        }
    }
    // qmllint enable unqualified
}
