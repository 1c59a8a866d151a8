import QtQuick
import Skerrow.Design
import Skerrow.Home
import Skerrow.Home.Cards

// The Home tab: the grid of the enabled widgets under an optional strip, or the urgent pane in their place.
Item {
    id: view

    // The island model (or anything with its names): islandSize, editingHome, homeGallery, expanded,
    // contentVisible.
    property var island
    property HomeModel home
    // The models of the cards the Home area builds, each handed on to where its card goes.
    property ApprovalCardModel approvalModel: null
    readonly property bool urgent: home !== null && home.leading !== ""
    readonly property bool editing: !!island && island.editingHome === true
    readonly property bool galleryShown: editing && !urgent && island.homeGallery === true

    property real wiggleClock: 0
    FrameAnimation {
        running: view.editing && !Theme.reduceMotion && view.visible
        onTriggered: view.wiggleClock = Date.now() / 1000
    }

    // Without the gallery, even when Home is already edited with it.
    function enterEditing() {
        if (island) {
            island.editingHome = true
            island.homeGallery = false
        }
        editMenu.visible = false
    }

    objectName: "nowView"

    Binding { target: view.home; property: "islandSize"; value: view.island ? view.island.islandSize : "normal"; when: view.home !== null }
    Binding { target: view.home; property: "editing"; value: view.island ? view.island.editingHome : false; when: view.home !== null }
    Binding { target: view.home; property: "expanded"; value: view.island ? view.island.expanded : false; when: view.home !== null }
    // On screen once the open island draws its content, not as soon as it starts to open.
    Binding {
        target: view.home
        property: "onScreen"
        value: view.visible && !!view.island && view.island.contentVisible === true
        when: view.home !== null
    }
    Binding { target: view.home; property: "gridWidth"; value: gridArea.width; when: view.home !== null }
    Binding { target: view.home; property: "gridHeight"; value: gridArea.height; when: view.home !== null }
    Binding { target: view.home; property: "galleryShown"; value: view.galleryShown; when: view.home !== null }
    // The island's verification-code banner stands above the page while it shows a code.
    Binding {
        target: view.home
        property: "pageShared"
        value: !!view.island && !!view.island.pages && !!view.island.pages.otp && view.island.pages.otp.code.length > 0
        when: view.home !== null
    }

    Component.onDestruction: if (home) home.onScreen = false

    UrgentPane {
        objectName: "urgentPane"
        anchors.fill: parent
        visible: view.urgent
        home: view.home
        approvalModel: view.approvalModel
    }

    Column {
        id: stack
        anchors.fill: parent
        spacing: 8
        visible: !view.urgent

        // The ways into edit mode: a long press that stays within 10 points, or the menu of a right click.
        TapHandler {
            longPressThreshold: 0.5
            dragThreshold: 10
            onLongPressed: if (!view.editing) view.enterEditing()
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => {
                editMenu.x = point.position.x
                editMenu.y = point.position.y
                editMenu.visible = true
            }
        }

        HomeTopStrip {
            id: strip
            // Shown by the model, not by the view's own visibility: the grid keeps its height while the open
            // island is hidden, and is not laid out again at every open.
            readonly property bool shown: view.home !== null && view.home.strip !== ""
            width: parent.width
            visible: shown
            home: view.home
        }

        Item {
            id: gridArea
            objectName: "homeGrid"
            width: parent.width - (view.galleryShown ? gallery.width + 8 : 0)
            height: parent.height - (strip.shown ? strip.height + parent.spacing : 0)

            // Made only while Home has no card.
            Loader {
                objectName: "homeEmpty"
                active: view.home !== null && view.home.empty
                width: parent.width
                height: parent.height
                // The linter of this Qt cannot follow ids into a component.
                // qmllint disable unqualified
                sourceComponent: IslandCard {
                    EmptyState {
                        anchors.fill: parent
                        icon: "moon.stars"
                        title: view.home ? view.home.emptyTitle : ""
                        message: view.home ? view.home.emptyMessage : ""
                    }
                }
                // qmllint enable unqualified
            }

            // The cards follow the view's model and edit mode; the linter of this Qt cannot follow ids into a
            // delegate.
            // qmllint disable unqualified
            Repeater {
                model: view.home ? view.home.cardSlots : []
                delegate: HomeCard {
                    required property HomeCardSlot modelData
                    cardSlot: modelData
                    home: view.home
                    editing: view.editing
                    wiggleClock: view.wiggleClock
                }
            }
            // qmllint enable unqualified

            // Where the held card goes if let go now, and where the pointer has dragged its corner.
            HomeResizeOutline {
                objectName: "resizeTargetOutline"
                readonly property rect frame: view.home ? view.home.resizeTarget : Qt.rect(0, 0, 0, 0)
                visible: view.home !== null && view.home.resizing !== "" && frame.width > 0
                x: frame.x
                y: frame.y
                width: frame.width
                height: frame.height
                z: 2
                dashed: true
                stroke: Qt.rgba(Theme.palette.accent.r, Theme.palette.accent.g, Theme.palette.accent.b, 0.7)
                fill: Qt.rgba(Theme.palette.accent.r, Theme.palette.accent.g, Theme.palette.accent.b, 0.08)
            }
            HomeResizeOutline {
                objectName: "resizePointerOutline"
                readonly property rect frame: view.home ? view.home.resizePointer : Qt.rect(0, 0, 0, 0)
                visible: view.home !== null && view.home.resizing !== "" && frame.width > 0
                x: frame.x
                y: frame.y
                width: frame.width
                height: frame.height
                z: 3
            }
        }
    }

    // Beside the grid while Home is edited with the gallery shown; it fades in and out, and is made only then.
    Loader {
        id: gallery
        objectName: "homeGallery"
        x: parent.width - width
        y: gridArea.y
        width: view.home ? view.home.gallery.width : 0
        height: gridArea.height
        active: view.galleryShown || opacity > 0
        visible: opacity > 0
        opacity: view.galleryShown ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing }
        }
        // The linter of this Qt cannot follow ids into a component.
        // qmllint disable unqualified
        sourceComponent: HomeGallery {
            model: view.home ? view.home.gallery : null
        }
        // qmllint enable unqualified
    }

    HomeEditMenu {
        id: editMenu
        objectName: "editHomeMenu"
        visible: false
        title: view.home ? view.home.editTitle : ""
        onChosen: view.enterEditing()
        onDismissed: visible = false
    }
}
