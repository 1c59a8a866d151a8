import QtQuick
import QtQuick.Shapes
import Skerrow.Design
import Skerrow.Home

// The handle at a card's bottom-trailing corner: a quarter arc in a 32-point square. Held, it resizes the card
// from the press on, and it takes the pointer before the card's own move; its accessibility actions step the size.
Item {
    id: handle

    // This card is being resized.
    property bool active: false
    property string title
    property string help
    // The card's size as assistive technologies read it: the slider's value.
    property string sizeName
    readonly property string value: sizeName

    // The pointer's translation since the press, in points.
    signal moved(real dx, real dy)
    // The same at the release, with the pointer's velocity in points per second.
    signal released(real dx, real dy, real vx, real vy)
    signal step(int by)
    // The pointer was taken away before the release.
    signal canceled()

    width: 32
    height: 32

    Accessible.role: Accessible.Slider
    Accessible.name: title
    Accessible.onIncreaseAction: handle.step(1)
    Accessible.onDecreaseAction: handle.step(-1)

    Shape {
        x: 6 + 4
        y: 6 + 4
        width: 12
        height: 12
        ShapePath {
            strokeColor: handle.active ? Theme.palette.accent : Theme.palette.text2
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            startX: 12
            startY: 0
            PathQuad { x: 0; y: 12; controlX: 12; controlY: 12 }
        }
    }

    // Takes the pointer from the press to the release, whether it moves or not.
    HomeResizeGrip {
        objectName: "resizeGrip"
        anchors.fill: parent
        onMoved: (dx, dy) => handle.moved(dx, dy)
        onReleased: (dx, dy, vx, vy) => handle.released(dx, dy, vx, vy)
        onCanceled: handle.canceled()
    }

    IslandHelp { text: handle.help }
}
