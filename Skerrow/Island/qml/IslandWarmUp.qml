import QtQuick
import Skerrow.Design
import Skerrow.Island

// The island drawn once in each look it takes, the open looks under the open island's snow, for the renderer's
// sake: these first frames prepare what the first hover, open and card would otherwise prepare while the main
// thread waits. It lies under the island and outside the window's shape, so nothing of it shows. After the closed
// and open looks, the real open island rehearses under the closed one, at full opacity once its entrance has ended
// (a software OpenGL builds the opaque and the blended form of each material apart, the first time each is drawn),
// then half faded. Qt Quick's software adaptation has no materials to prepare: there the warm-up ends with the
// window's first frame.
Item {
    id: root

    // False draws nothing at all.
    property bool wanted: true
    // The renderer has materials to prepare; the looks are drawn only then.
    property bool prepares: GraphicsInfo.api !== GraphicsInfo.Software
    property size shellSize: Qt.size(200, 28)
    property size openSize: Qt.size(780, 300)
    // The window's first frame has reached the screen (or nothing was wanted): only then the looks begin, so that
    // the first frame draws the island alone.
    property bool started: false
    readonly property bool begun: !wanted || started
    // The open island is made and can rehearse; the looks wait for it before the rehearsal.
    property bool rehearsalReady: true
    // Every look has reached the screen (or none was wanted or needed); from the next frame on nothing of it is
    // drawn.
    readonly property bool done: !wanted || (started && !prepares) || look >= 7
    // The open island's own opacity while it rehearses, 0 when it does not.
    readonly property real rehearsal: !wanted ? 0 : look === 5 ? 1 : look === 6 ? 0.5 : 0
    // The open island's entrance runs on the clock, not per frame: the last card starts its reveal
    // `cardRevealDelay` late, and the rehearsal stays at full opacity until it has ended.
    readonly property int entrance: Math.max(IslandChrome.springDuration(IslandChrome.ContentSpring),
                                             Theme.feedback.cardRevealDelay(openSize.width, false)
                                                 + Theme.motion.reveal.duration)
    // When the rehearsal began, by the wall clock: a test's held animation clock must not hold it too.
    property real rehearsalStart: 0

    // Each look stays for two swapped frames: the first draws it as it begins, the second its animations' first
    // step, faded and grown, which is the form a material is prepared in. A frame more would prepare nothing new,
    // and would only make the warm-up last longer the slower the card draws. The rehearsal's first look stays
    // until the entrance has ended too.
    readonly property int framesPerLook: 2
    property int frames: 0
    readonly property int look: Math.floor(frames / framesPerLook)

    visible: started && !done

    // The island in the look on show, with the real face put through each look. Made as the looks begin, so
    // that the first frame waits for none of it; never where nothing is prepared.
    Loader {
        id: drawing
        objectName: "warmUpDrawing"
        anchors.fill: parent
        active: root.wanted && root.prepares && root.started
        // The linter of this Qt cannot follow ids into a component.
        // qmllint disable unqualified
        sourceComponent: IslandBody {
            interactive: false
            pageTitle: "Início"
            face: warmUpFace.face
            IslandWarmUpFace {
                id: warmUpFace
                look: root.look
                shell: root.shellSize
                open: root.openSize
            }
        }
        // qmllint enable unqualified
    }
    readonly property IslandBody body: drawing.item as IslandBody
    readonly property IslandFace face: body ? body.face : null

    // The snow the island's view lays over the open island, over the open looks: its flakes' first frame would
    // otherwise be the first open's. Made only where materials are prepared, and still: drawn once.
    Loader {
        objectName: "warmUpSnow"
        active: root.face !== null && root.face.seasonLayer === 1
        x: root.body ? root.body.frame.x : 0
        y: root.body ? root.body.frame.y : 0
        width: root.body ? root.body.frame.width : 0
        height: root.body ? root.body.frame.height : 0
        // The linter of this Qt cannot follow ids into a component.
        // qmllint disable unqualified
        sourceComponent: SeasonOverlay {
            active: false
            place: "front"
            paintSize: root.face.openSize
            radius: root.face.radius
            topRadius: root.face.topRadius
        }
        // qmllint enable unqualified
    }

    // A card's text as the open content's reveal and hide draw it, clipped to its page, grown from 96 % and half
    // faded: scaled, text is drawn apart from its batch, in a form the rehearsal's settled cards never take, and
    // would otherwise first be drawn at the first close. Made with the drawing, and only while the warm-up lasts;
    // it lies under the closed face.
    Loader {
        objectName: "warmUpCard"
        active: root.body !== null && !root.done
        x: root.body ? root.body.frame.x + (root.body.frame.width - width) / 2 : 0
        y: root.body ? root.body.frame.y + (root.body.frame.height - height) / 2 : 0
        width: 48
        height: 16
        // The linter of this Qt cannot follow ids into a component.
        // qmllint disable unqualified
        sourceComponent: Item {
            clip: true
            Item {
                objectName: "warmUpCardBody"
                anchors.fill: parent
                scale: Theme.feedback.cardScale(false, false)
                opacity: 0.5
                Text {
                    anchors.centerIn: parent
                    text: root.body ? root.body.pageTitle : ""
                    color: Theme.palette.text
                    font: Theme.font.caption
                }
            }
        }
        // qmllint enable unqualified
    }

    // Begun once the window's own work on its first swap is done: QML's handlers of a signal run before C++'s, and
    // what begins with the warm-up (the open island is made then) would otherwise stand between the swap and
    // the window's note of it.
    Timer {
        id: startAfterSwap
        interval: 0
        onTriggered: {
            root.started = true
            root.Window.window.update()
        }
    }

    // Each frame asks for the next: a look whose animations have ended (or never ran) changes nothing on its own,
    // and on a loaded machine they end within fewer frames than a look stays, which would hold the warm-up there.
    Connections {
        target: root.Window.window
        enabled: !root.done
        function onFrameSwapped() {
            if (!root.started) {
                startAfterSwap.start()
                return
            }
            if (root.look === 5 && !root.rehearsalReady) {
                root.Window.window.update()
                return
            }
            const now = Date.now()
            if (root.look === 5 && root.rehearsalStart === 0) root.rehearsalStart = now
            const lastOfRehearsal = root.frames === 6 * root.framesPerLook - 1
            if (!lastOfRehearsal || now - root.rehearsalStart >= root.entrance) root.frames += 1
            if (!root.done) root.Window.window.update()
        }
    }
}
