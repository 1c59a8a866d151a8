import QtQuick
import Skerrow.Design
import Skerrow.Home

// The widget gallery beside the edited grid: every widget the modules allow, those that are on first and in the
// user's order. The rows are drawn from the gallery model; the drag under way is this view's own.
IslandCard {
    id: gallery

    property HomeGalleryModel model: null
    // The row being dragged and its translation; only one row moves at a time.
    property int dragged: -1
    property real dy: 0

    radius: 22

    // New rows (a write, or an edit from outside) end a drag under way; the rows then settle in their places.
    Connections {
        target: gallery.model
        function onRowsChanged() {
            gallery.dragged = -1
            gallery.dy = 0
        }
    }

    Text {
        id: heading
        objectName: "galleryHeading"
        x: 16
        y: 16
        bottomPadding: 4
        text: gallery.model ? gallery.model.heading : ""
        font: Theme.font.secondary
        color: Theme.palette.text3
    }

    // More rows than the island is high scroll under the heading, by the wheel: a drag moves a row.
    Flickable {
        id: scroller
        objectName: "galleryScroller"
        x: 16
        y: heading.y + heading.height
        width: gallery.width - 32
        height: gallery.height - y - 16
        contentWidth: width
        contentHeight: rows.height
        interactive: false
        clip: true

        WheelHandler {
            target: null
            onWheel: (event) => {
                const most = Math.max(0, scroller.contentHeight - scroller.height)
                scroller.contentY = Math.max(0, Math.min(most, scroller.contentY - event.angleDelta.y / 120 * 44))
            }
        }

        Item {
            id: rows
            objectName: "galleryRows"
            width: scroller.width
            height: gallery.model ? gallery.model.count * gallery.model.pitch : 0

            Repeater {
                model: gallery.model ? gallery.model.entries : []
                delegate: HomeGalleryRow {
                    required property HomeGalleryEntry modelData
                    width: parent ? parent.width : 0
                    entry: modelData
                    // qmllint disable unqualified
                    dragged: gallery.dragged
                    dy: gallery.dy
                    offset: gallery.model ? gallery.model.offset(place, gallery.dragged, gallery.dy) : 0
                    onClicked: gallery.model.tap(modelData.widget)
                    onShift: (by) => gallery.model.shift(modelData.widget, by)
                    onDragStarted: if (gallery.dragged < 0) gallery.dragged = place
                    onDragMoved: (dy) => gallery.dy = dy
                    onDropped: (dy) => {
                        const from = place
                        gallery.dragged = -1
                        gallery.dy = 0
                        gallery.model.drop(from, dy)
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }
}
