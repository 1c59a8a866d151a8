import QtQuick
import Skerrow.Design
import Skerrow.Island

// The tab switcher: a capsule track with one icon per tab and the lens resting under the current one. A click
// selects a tab; pressing and sliding carries the lens along, magnifying the icon it passes, and letting go
// selects the tab under the pointer.
Item {
    id: pill

    // Tab names in the order drawn, one slot each.
    property var tabs: []
    // The current tab; it need not be among `tabs`.
    property string selected: ""
    signal select(string tab)

    readonly property bool reduceMotion: Theme.reduceMotion
    // The lens's x while the user drags it; NaN at rest.
    property real dragX: NaN
    readonly property bool pressed: !isNaN(dragX)
    property string hovered: ""
    property bool wasDragged: false

    readonly property int count: tabs.length
    readonly property int selectedIndex: tabs.indexOf(selected)
    readonly property real restX: IslandChrome.restX(selectedIndex, count)
    readonly property real lensX: pressed ? dragX : restX
    readonly property int underLens: pressed ? IslandChrome.underIndex(lensX, count) : -1

    implicitWidth: IslandChrome.pillWidth(count)
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight

    onSelectedChanged: wasDragged = false

    TabPickFilter { id: picks }

    function dragTo(x, translation) {
        if (!IslandChrome.drags(pressed, translation)) {
            wasDragged = false
            return
        }
        wasDragged = true
        dragX = IslandChrome.dragX(x, count)
    }

    function pickAt(x) {
        dragX = NaN
        const index = IslandChrome.pickIndex(x, count)
        if (index < 0) return
        const tab = tabs[index]
        if (picks.shouldSelect(tab, selected)) select(tab)
    }

    // The track.
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.palette.card
    }

    // Press, slide and release in the pill's own coordinates; a click is a press released in place. Under the
    // icons, so that their hover and help bubbles see the pointer; the icons take no presses.
    MouseArea {
        anchors.fill: parent
        property real startX: 0
        onPressed: mouse => { startX = mouse.x }
        onPositionChanged: mouse => pill.dragTo(mouse.x, mouse.x - startX)
        onReleased: mouse => pill.pickAt(mouse.x)
        onCanceled: pill.dragX = NaN
    }

    // The lens: it follows `lensX` with its springs, and stretches by the distance still to go.
    Item {
        id: lensSlot
        objectName: "lens"
        property real x0: pill.lensX
        readonly property real stretch: IslandChrome.stretch(x0, pill.lensX, !pill.reduceMotion)
        width: IslandChrome.lensWidth(stretch)
        height: 26
        x: x0 - width / 2
        y: 3
        transform: Scale {
            origin.x: lensSlot.width / 2
            origin.y: lensSlot.height / 2
            yScale: IslandChrome.lensVerticalScale(lensSlot.stretch)
        }

        Behavior on x0 {
            enabled: !pill.reduceMotion
            NumberAnimation {
                readonly property int spring: pill.pressed ? IslandChrome.LensDragSpring
                                                           : (pill.wasDragged ? IslandChrome.LensRestDraggedSpring
                                                                              : IslandChrome.LensRestSpring)
                duration: IslandChrome.springDuration(spring)
                easing: IslandChrome.springEasing(spring)
            }
        }

        Lens {
            anchors.fill: parent
            pressing: pill.pressed
            scale: pill.pressed && !pill.reduceMotion ? 1.12 : 1
            Behavior on scale {
                enabled: !pill.reduceMotion
                NumberAnimation {
                    duration: IslandChrome.springDuration(IslandChrome.LensPressSpring)
                    easing: IslandChrome.springEasing(IslandChrome.LensPressSpring)
                }
            }
        }
    }

    Row {
        x: 3
        y: 3
        Repeater {
            model: pill.tabs
            // The icons follow the lens; the linter of this Qt cannot follow ids into a delegate.
            // qmllint disable unqualified
            delegate: Item {
                id: icon
                required property string modelData
                required property int index
                readonly property bool near: Math.abs(pill.lensX - IslandChrome.pillCentre(index)) < 16
                readonly property bool bright: modelData === pill.selected || near || pill.hovered === modelData
                objectName: "tab-" + modelData
                width: 32
                height: 26

                Accessible.role: Accessible.Button
                Accessible.name: IslandChrome.tabTitle(modelData)
                Accessible.selected: modelData === pill.selected
                Accessible.onPressAction: pill.select(modelData)

                SymbolIcon {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    Accessible.ignored: true
                    name: IslandChrome.tabSymbol(icon.modelData)
                    pointSize: Theme.font.chrome.pixelSize
                    color: icon.bright ? Theme.palette.text : Theme.palette.text2
                    scale: pill.pressed && icon.near && !pill.reduceMotion ? 1.18 : 1
                    Behavior on scale {
                        NumberAnimation {
                            duration: pill.reduceMotion ? Theme.motion.reduced.duration
                                                        : IslandChrome.springDuration(IslandChrome.IconsSpring)
                            easing: pill.reduceMotion ? Theme.motion.reduced.easing
                                                      : IslandChrome.springEasing(IslandChrome.IconsSpring)
                        }
                    }
                    Behavior on color {
                        ColorAnimation {
                            duration: pill.reduceMotion ? Theme.motion.reduced.duration
                                                        : IslandChrome.springDuration(IslandChrome.IconsSpring)
                        }
                    }
                }
                HoverHandler {
                    onHoveredChanged: {
                        if (hovered) pill.hovered = icon.modelData
                        else if (pill.hovered === icon.modelData) pill.hovered = ""
                    }
                }
                IslandHelp {
                    text: IslandChrome.tabTitle(icon.modelData)
                    below: true
                }
            }
            // qmllint enable unqualified
        }
    }
}
