import QtQuick

// Lays its content out at `drawnSize` and stretches it to its own size: a painted layer that follows the island's
// animated size is then drawn once, not again on every frame of the animation. An empty size fills as usual.
Item {
    id: root

    property size drawnSize: Qt.size(0, 0)
    readonly property bool stretching: drawnSize.width > 0 && drawnSize.height > 0
    default property alias content: frame.data

    Item {
        id: frame
        width: root.stretching ? root.drawnSize.width : root.width
        height: root.stretching ? root.drawnSize.height : root.height
        transform: Scale {
            xScale: root.stretching ? root.width / root.drawnSize.width : 1
            yScale: root.stretching ? root.height / root.drawnSize.height : 1
        }
    }
}
