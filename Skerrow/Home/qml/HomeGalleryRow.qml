import QtQuick
import Skerrow.Design
import Skerrow.Home

// One widget of the gallery, a row 44 points high: a tap turns it on or off, and a row that is on can be dragged
// up and down to a new place in the order.
IslandButton {
    id: row

    // The row's entry of the gallery model, and its place among the rows (-1: not listed).
    property HomeGalleryEntry entry: null
    readonly property int place: entry ? entry.place : -1
    // The row being dragged (-1 for none) and how far it is from its place, shared by every row of the gallery.
    property int dragged: -1
    property real dy: 0
    // How far this row stands from its place.
    property real offset: 0

    readonly property bool active: entry !== null && entry.active
    readonly property bool isDragged: dragged >= 0 && dragged === place
    readonly property ThemeAnimation settle: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.drop

    // Dragging, from the first 4 points of vertical motion; the translation, at the release.
    signal dragStarted()
    signal dragMoved(real dy)
    signal dropped(real dy)
    signal shift(int by)

    objectName: "galleryRow_" + (entry ? entry.widget : "")
    visible: place >= 0
    height: 44
    // Its place, and while a row is dragged how far it stands from it. The dragged row follows the pointer; the
    // others make way, and every row settles into a new order, with the drop's spring.
    y: Math.max(0, place) * 44 + offset
    Behavior on y {
        enabled: !row.isDragged
        NumberAnimation { duration: row.settle.duration; easing: row.settle.easing }
    }
    z: isDragged ? 1 : 0
    scale: isDragged && !Theme.reduceMotion ? 1.03 : 1
    Accessible.name: entry ? entry.title : ""
    Accessible.description: entry ? entry.detail : ""
    Accessible.selected: active
    Accessible.onScrollUpAction: row.shift(-1)
    Accessible.onScrollDownAction: row.shift(1)

    background: Rectangle {
        radius: 12
        color: row.active ? Theme.palette.cardStrong : "transparent"
    }

    contentItem: HomeGalleryLabel {
        implicitWidth: row.width
        implicitHeight: 44
        entry: row.entry
    }

    // Shares the press with the button: a tap still taps, a drag takes the pointer over.
    DragHandler {
        id: drag
        // From the press, in the scene: the handler's own translation misses the move that starts the drag.
        readonly property real moved: centroid.scenePosition.y - centroid.scenePressPosition.y
        enabled: row.active
        target: null
        xAxis.enabled: false
        dragThreshold: 4
        onActiveChanged: {
            if (active) {
                row.dragStarted()
                if (row.isDragged) row.dragMoved(moved)
            } else if (row.isDragged) {
                row.dropped(moved)
            }
        }
        onMovedChanged: if (active && row.isDragged) row.dragMoved(moved)
    }
}
