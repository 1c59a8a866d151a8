import QtQuick
import Skerrow.Design
import Skerrow.Island

// The island hanging from the top centre of its room: fill, outline, handle, the closed island's activities, the
// open content, the season layer and the permission pill, in a frame that follows the face's size; or the side
// tab while docked and closed. Every value comes from the face; every action goes to the model.
Item {
    id: root

    // The face it draws.
    property IslandFace face: null
    // The page title the open content shows until its pages arrive.
    property string pageTitle: ""
    // False for a copy that only shows: it neither hovers nor clicks.
    property bool interactive: true
    // The frame drawn now, animated; for tests and the warm-up.
    readonly property alias frame: frame

    signal hoverChanged(bool inside)
    signal clicked()

    readonly property bool expanded: face ? face.expanded : false

    function outlineColor(role, opacity) {
        const palette = Theme.palette
        const c = role === 1 || role === 4 ? palette.accent : role === 2 ? palette.warning : role === 3 ? palette.text
                                                                                           : "transparent"
        return role === 0 ? Qt.rgba(0, 0, 0, 0) : Qt.rgba(c.r, c.g, c.b, opacity)
    }

    DockTab {
        objectName: "dockTab"
        visible: root.face ? root.face.showsDock : false
        anchors.fill: parent
        edge: root.face ? root.face.dockEdge : "left"
        label: root.face ? root.face.dockLabel : ""
        enabled: root.interactive
        onHoverChanged: inside => root.hoverChanged(inside)
        onClicked: root.clicked()
    }

    Item {
        id: frame
        objectName: "islandFrame"
        visible: root.face ? !root.face.showsDock : false
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.face ? root.face.size.width : 0
        height: root.face ? root.face.size.height : 0

        readonly property ThemeAnimation widthAnimation: root.face ? root.face.widthAnimation : Theme.motion.reduced
        readonly property ThemeAnimation heightAnimation: root.face ? root.face.heightAnimation : Theme.motion.reduced
        readonly property ThemeAnimation fade: Theme.motion.fade
        readonly property int fadeDuration: Theme.reduceMotion ? 0 : fade.duration

        Behavior on width {
            NumberAnimation { duration: frame.widthAnimation.duration; easing: frame.widthAnimation.easing }
        }
        Behavior on height {
            SequentialAnimation {
                PauseAnimation { duration: root.face ? root.face.heightDelay : 0 }
                NumberAnimation { duration: frame.heightAnimation.duration; easing: frame.heightAnimation.easing }
            }
        }

        IslandFill {
            objectName: "fill"
            anchors.fill: parent
            radius: root.face ? root.face.radius : 24
            topRadius: root.face ? root.face.topRadius : 0
            body: root.face ? root.face.fillBody : 1
            topBand: root.face ? root.face.topBand : false
            editDim: root.face ? root.face.editDim : 0
            sky: root.face ? root.face.sky : 0
            skyFill: root.face ? root.face.skyFill : undefined
            openSize: root.face ? root.face.openSize : Qt.size(0, 0)
            seasonStroke: root.face ? root.face.seasonStroke : false
            pictureShown: root.face ? root.face.pictureShown : false
            picture: root.face ? root.face.picture : undefined
            pictureDim: root.face ? root.face.pictureDim : 0.35
            // In the christmas look the fill's sky, frost and picture are one layer under the snow, so that a
            // frame of the snow draws one picture there rather than each of them; kept while the look lasts. Not
            // under the software renderer, which repaints a layer's whole picture at every frame.
            layer.enabled: Theme.season === "christmas" && !Theme.reduceMotion
                           && GraphicsInfo.api !== GraphicsInfo.Software
            opacity: root.face && root.face.barVisible ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: frame.fadeDuration; easing: frame.fade.easing }
            }
        }

        IslandRect {
            objectName: "outline"
            anchors.fill: parent
            outline: true
            radius: root.face ? root.face.radius : 24
            topRadius: root.face ? root.face.topRadius : 0
            strokeWidth: root.face ? root.face.outlineWidth : 1
            strokeColor: root.face ? root.outlineColor(root.face.outlineRole, root.face.outlineOpacity)
                                   : "transparent"
            opacity: root.face && root.face.barVisible ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: frame.fadeDuration; easing: frame.fade.easing }
            }
            Behavior on strokeColor {
                enabled: !Theme.reduceMotion
                ColorAnimation { duration: frame.fade.duration; easing: frame.fade.easing }
            }
        }

        MiniNotch {
            objectName: "handle"
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: implicitWidth
            height: implicitHeight
            size: root.face ? root.face.handleSize : Qt.size(140, 18)
            radius: root.face ? root.face.handleRadius : 9
            border: root.face ? root.face.handleBorder : 1
            opacity: root.face && root.face.handleVisible ? 1 : 0
            visible: opacity > 0
            Accessible.ignored: true
            Behavior on opacity {
                NumberAnimation { duration: frame.fadeDuration; easing: frame.fade.easing }
            }
        }

        // The closed island's activities: the wings, and under them the notification card.
        Item {
            id: closed
            objectName: "closedActivities"
            anchors.fill: parent
            readonly property cardFace card: root.face ? root.face.card : noCard
            property cardFace noCard
            readonly property bool hasCard: card.present
            readonly property bool viceCard: card.form === "vice"
            opacity: root.face && !root.face.expanded && root.face.activityVisible ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: frame.fadeDuration; easing: frame.fade.easing }
            }

            // The banner's sky stands in for the wings behind a season banner, and fades with it. It is drawn at
            // the banner's full size and stretched while the island grows to it or shrinks away.
            Stretched {
                id: bannerSky
                anchors.fill: parent
                Binding on drawnSize {
                    when: closed.viceCard && root.face !== null
                    value: root.face ? root.face.size : Qt.size(0, 0)
                    restoreMode: Binding.RestoreNone
                }
                opacity: closed.viceCard ? 1 : 0
                visible: opacity > 0
                Behavior on opacity {
                    NumberAnimation { duration: cardView.fadeMotion.duration; easing: cardView.fadeMotion.easing }
                }
                IslandShape {
                    objectName: "bannerSky"
                    anchors.fill: parent
                    radius: 22
                    topRadius: root.face ? root.face.topRadius : 0
                    fill: Theme.palette.viceBannerSky.orFlat(Theme.palette.viceSkyMid)
                }
            }
            ActivityView {
                objectName: "activityView"
                width: parent.width
                height: closed.hasCard && root.face ? root.face.shellSize.height : parent.height
                face: root.face
                opacity: closed.viceCard ? 0 : 1
                Behavior on opacity {
                    NumberAnimation { duration: frame.fadeDuration; easing: frame.fade.easing }
                }
            }
            NotificationCardView {
                id: cardView
                objectName: "notificationCard"
                anchors.horizontalCenter: parent.horizontalCenter
                y: root.face ? root.face.shellSize.height : 0
                // A leaving card keeps the place it had while the island shrinks away from under it.
                Binding on width {
                    when: cardView.present
                    value: closed.viceCard ? closed.width : 380
                    restoreMode: Binding.RestoreNone
                }
                Binding on height {
                    when: cardView.present
                    value: Math.max(closed.height - cardView.y, 0)
                    restoreMode: Binding.RestoreNone
                }
                card: closed.card
                onOpen: if (root.face) root.face.openCard()
                onDismiss: if (root.face) root.face.dismissCard()
            }
        }

        // The open content: the pages take this place.
        Item {
            objectName: "openContent"
            width: root.face ? root.face.openSize.width : 0
            height: root.face ? root.face.openSize.height : 0
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.face ? root.face.panelOpen || root.face.expanded : false
            enabled: root.expanded
            opacity: root.face && root.face.contentVisible ? 1 : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: Theme.reduceMotion ? Theme.motion.reduced.duration : Theme.motion.settle.duration
                    easing: Theme.reduceMotion ? Theme.motion.reduced.easing : Theme.motion.settle.easing
                }
            }

            // The linter of this Qt cannot follow ids into a component.
            // qmllint disable unqualified
            MadeWhenWanted {
                wanted: root.pageTitle !== ""
                anchors.centerIn: parent
                sourceComponent: Text {
                    text: root.pageTitle
                    textFormat: Text.PlainText
                    color: Theme.palette.text
                    font: Theme.font.title
                }
            }
            // qmllint enable unqualified
        }

        // The season layer over the closed island, with "season.closedSnow"; the island's view lays the open
        // island's snow over its pages.
        SeasonOverlay {
            objectName: "seasonLayer"
            anchors.fill: parent
            visible: root.face ? root.face.seasonLayer === 2 : false
            active: visible
            place: "closed"
            radius: root.face ? root.face.radius : 0
            topRadius: root.face ? root.face.topRadius : 0
        }

        // Made the first time a permission is awaited.
        // qmllint disable unqualified
        MadeWhenWanted {
            objectName: "permissionPill"
            wanted: root.face ? root.face.permissionPill : false
            anchors.fill: parent
            opacity: wanted ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: frame.fadeDuration; easing: frame.fade.easing }
            }
            sourceComponent: PermissionPill {
                text: root.face ? root.face.permissionText : ""
                rowHeight: root.face ? root.face.shellSize.height : 28
                room: root.face ? root.face.shellSize.width : 200
            }
        }
        // qmllint enable unqualified

        // The whole rectangle takes the pointer, its transparent corners too.
        HoverHandler {
            enabled: root.interactive
            onHoveredChanged: root.hoverChanged(hovered)
        }
        TapHandler {
            enabled: root.interactive && !root.expanded
            onTapped: root.clicked()
        }
        Accessible.role: Accessible.Grouping
        Accessible.name: root.face ? root.face.openActionName : ""
        Accessible.description: root.face ? root.face.keysHelp : ""
        Accessible.onPressAction: if (!root.expanded) root.clicked()
    }
}
