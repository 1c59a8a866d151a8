import QtQuick
import QtQuick.Shapes
import Skerrow.Design

// The handle at a card's bottom-trailing corner: a quarter arc in a 32-point square; dragging it resizes the card,
// and it takes the drag before the card's own move.
Item {
    id: handle

    // The pointer's translation since the drag began, in points.
    signal resized(real dx, real dy)

    width: 32
    height: 32

    Shape {
        x: 6 + 4
        y: 6 + 4
        width: 12
        height: 12
        ShapePath {
            strokeColor: resize.active ? Theme.palette.accent : Theme.palette.text2
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            startX: 12
            startY: 0
            PathQuad { x: 0; y: 12; controlX: 12; controlY: 12 }
        }
    }

    DragHandler {
        id: resize
        target: null
        dragThreshold: 0
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: if (!active) handle.resized(activeTranslation.x, activeTranslation.y)
    }
}
