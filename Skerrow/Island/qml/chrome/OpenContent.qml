import QtQuick
import Skerrow.Design
import Skerrow.Island
import Skerrow.Notifications
import "../pages"

// The body of the open island under the tab strip: the one-time-code banner, the page of the current tab and the
// footer slot, replaced by the drop zones while files are dragged over the island, and the assistant's panel over
// everything.
Item {
    id: content

    property IslandSurface model: null
    readonly property bool reduceMotion: Theme.reduceMotion

    readonly property string tab: model ? model.tab : "home"
    readonly property bool zonesShown: model ? IslandChrome.zonesShown(model.dropTargeted, model.expanded, tab) : false
    readonly property bool askShown: model ? model.askOpen && askEnabled : false
    readonly property bool statusHasContent: model
        ? IslandChrome.statusHasContent(tab, !!model.nowPlaying, model.musicInHome,
                                        IslandChrome.rings(model.usageGlance).length > 0, model.trayEnabled,
                                        model.dropTargeted || model.trayCount > 0)
        : false
    readonly property int footer: model ? IslandChrome.footer(tab, model.firstOpenStatus === "pending",
                                                                  model.editingHome, statusHasContent)
                                           : "none"

    // Turning the assistant off closes its panel; turning it on opens nothing.
    readonly property bool askEnabled: model ? model.askEnabled : false
    onAskEnabledChanged: if (!askEnabled && model.askOpen) model.askOpen = false

    Column {
        id: column
        objectName: "contentColumn"
        anchors.fill: parent
        spacing: 8
        opacity: content.zonesShown ? 0 : 1
        enabled: !content.zonesShown
        Behavior on opacity { NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing } }

        OneTimeCodeBanner {
            id: banner
            width: parent.width
            height: implicitHeight
            // The settings preview's model has no codes.
            otp: content.model && content.model.pages ? content.model.pages.otp : null
        }

        // The pages are clipped 8 points beyond the top and leading edges of their space, into the island's
        // padding: the remove badges of an edited Home overhang the top-leading corners of its cards by that much.
        Item {
            id: pageSpace
            width: parent.width
            height: parent.height - banner.height - footerSlot.height
                    - (banner.showing ? column.spacing : 0) - (footerSlot.height > 0 ? column.spacing : 0)

            Item {
                id: pageClip
                readonly property real overhang: 8
                x: -overhang
                y: -overhang
                width: parent.width + overhang
                height: parent.height + overhang
                clip: true

                Item {
                    id: pageArea
                    objectName: "pageArea"
                    x: pageClip.overhang
                    y: pageClip.overhang
                    width: pageSpace.width
                    height: pageSpace.height

                    property Item current: null
                    readonly property real rubber: content.model && content.model.tabRubber ? content.model.tabRubber
                                                                                             : 0
                    readonly property bool shows: content.model !== null && !content.zonesShown

                    function place(animated) {
                        const direction = content.model ? content.model.tabDirection : 1
                        const old = current
                        if (old) {
                            if (animated) {
                                old.gone.connect(() => old.destroy())
                                old.leave(direction)
                            } else {
                                // Hidden at once: outside an event loop its deletion waits for one.
                                old.visible = false
                                old.destroy()
                            }
                        }
                        current = null
                        if (!shows) return
                        const start = animated && !content.reduceMotion ? IslandChrome.entryOffset(direction) : 0
                        current = slotComponent.createObject(pageArea, {
                            model: content.model,
                            page: IslandChrome.page(content.tab),
                            dx: start,
                            opacity: animated ? 0 : 1,
                        })
                        if (animated) current.enter()
                    }

                    // The model, set while the area is made, may have placed the page already.
                    onShowsChanged: place(false)
                    Component.onCompleted: if (!current) place(false)
                    Connections {
                        target: content.model
                        function onTabChanged() { pageArea.place(true) }
                    }

                    // The pages follow the area's size and the swipe; the linter of this Qt cannot follow ids into a
                    // component.
                    // qmllint disable unqualified
                    Component {
                        id: slotComponent
                        PageSlot {
                            width: pageArea.width
                            height: pageArea.height
                            x: pageArea.rubber
                            Behavior on x {
                                enabled: pageArea.rubber === 0
                                NumberAnimation {
                                    duration: content.reduceMotion ? Theme.motion.reduced.duration
                                                                   : Theme.motion.settle.duration
                                    easing: content.reduceMotion ? Theme.motion.reduced.easing
                                                                 : Theme.motion.settle.easing
                                }
                            }
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }

        Item {
            id: footerSlot
            objectName: "footerSlot"
            width: parent.width
            height: content.footer === IslandChrome.NoFooter ? 0 : 32
            Behavior on height { NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing } }

            // Each made the first time it shows, then kept, and faded out rather than hidden at once. The linter
            // of this Qt cannot follow ids into a component.
            // qmllint disable unqualified
            MadeWhenWanted {
                objectName: "statusFooter"
                anchors.fill: parent
                wanted: content.footer === IslandChrome.StatusFooter
                visible: opacity > 0
                opacity: content.footer === IslandChrome.StatusFooter ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing } }
                sourceComponent: StatusFooter { model: content.model }
            }
            MadeWhenWanted {
                objectName: "homeEditFooter"
                anchors.fill: parent
                wanted: content.footer === IslandChrome.HomeEditFooter
                visible: opacity > 0
                opacity: content.footer === IslandChrome.HomeEditFooter ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing } }
                sourceComponent: HomeEditFooter { model: content.model }
            }
            // qmllint enable unqualified
        }
    }

    Loader {
        objectName: "dropZones"
        anchors.fill: parent
        active: content.zonesShown
        sourceComponent: DropZonesOverlay {}
        onLoaded: item.model = Qt.binding(() => content.model)
    }

    // Made the first time it is asked for, then kept, and faded out rather than hidden at once: its text fields
    // would otherwise be made, and their documents laid out, with every open island, most of which never show it.
    MadeWhenWanted {
        objectName: "askPanel"
        anchors.top: parent.top
        anchors.right: parent.right
        wanted: content.askShown
        visible: opacity > 0
        opacity: content.askShown ? 1 : 0
        scale: content.askShown || content.reduceMotion ? 1 : 0.92
        transformOrigin: Item.TopRight
        Behavior on opacity { NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing } }
        Behavior on scale { NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing } }
        // The linter of this Qt cannot follow ids into a component.
        // qmllint disable unqualified
        sourceComponent: AskIslandView {
            model: content.model
            onClose: content.model.askOpen = false
        }
        // qmllint enable unqualified
    }
}
