import QtQuick
import Skerrow.Home
import Skerrow.Camera

// The mirror's cell of the Home grid: the live mirror while it is open on Home, else its card; the grid sizes and
// clips it.
Item {
    id: content

    property HomeCardSlot cardSlot
    property HomeModel home: null
    // Inside the smart stack the wide card keeps its natural height.
    property bool fillHeight: true

    MirrorCard {
        visible: !(content.home && content.home.mirrorLive)
        anchors.fill: parent
        camera: content.home ? content.home.camera : null
        fillHeight: content.fillHeight
        onOpenRequested: if (content.home) content.home.openMirror()
    }
    // The linter of this Qt cannot follow ids into a component.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: content.home !== null && content.home.mirrorLive
        sourceComponent: MirrorView {
            camera: content.home.camera
            compact: true
            onCloseRequested: content.home.closeMirror()
        }
    }
    // qmllint enable unqualified
}
