import QtQuick
import Skerrow.Island

// Files dragged onto the island, open or closed: the model hears the drag enter, move and leave, and gets the
// dropped addresses. Only file lists are taken.
DropArea {
    id: target

    property IslandSurface model: null

    keys: ["text/uri-list"]

    onEntered: drag => {
        if (!target.model) return
        drag.accept(Qt.CopyAction)
        target.model.dragTargetChanged(true)
        target.model.dragMoved(drag.x, drag.y, target.width)
    }
    onPositionChanged: drag => { if (target.model) target.model.dragMoved(drag.x, drag.y, target.width) }
    onExited: { if (target.model) target.model.dragTargetChanged(false) }
    onDropped: drop => {
        if (!target.model) return
        drop.accept(Qt.CopyAction)
        target.model.drop(drop.urls)
        target.model.dragTargetChanged(false)
    }
}
