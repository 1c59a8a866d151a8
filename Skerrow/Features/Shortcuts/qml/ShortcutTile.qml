import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design
import Skerrow.Shortcuts

// One user tile: its picture (the target's icon, or its glyph) and name. A click opens it (a keep-awake action
// switches stay-awake); the badge that shows on hover removes it in two clicks; a right click moves it, shows its
// file or removes it at once. A folder tile reports its frame in the island's space for drops, and is outlined
// while files dragged over the island would drop into it.
Item {
    id: tile

    property ShortcutsPageModel page
    required property string itemId
    required property string title
    required property string help
    required property string image
    required property string plateSymbol
    required property string glyph
    required property bool glyphOn
    required property bool glyphWarning
    required property string stateName
    required property bool isFolder
    required property bool armed

    readonly property bool dropTarget: page !== null && page.dropFolderID === itemId
    readonly property bool hovering: hover.hovered

    objectName: "shortcutTile_" + title
    implicitWidth: 88
    implicitHeight: button.implicitHeight

    // The frame in the island's space, for the drops; a tile that is no folder reports none.
    function measure() {
        if (!page) return
        const space = IslandEnvironment.spaceItem
        page.setFolderFrame(itemId, isFolder && space ? mapToItem(space, 0, 0, width, height) : Qt.rect(0, 0, 0, 0))
    }
    // A menu's action runs once its menu has closed: moving or removing the tile remakes the tiles, this one and
    // its menu with them.
    property var pending: null
    function later(action) {
        pending = action
        deferred.restart()
    }
    Timer {
        id: deferred
        interval: 0
        onTriggered: {
            const action = tile.pending
            tile.pending = null
            if (action && tile.page) action(tile.page)
        }
    }

    Connections {
        target: tile.page
        enabled: tile.isFolder
        function onMeasureFolders() { tile.measure() }
    }

    onXChanged: measure()
    onYChanged: measure()
    onWidthChanged: measure()
    onHeightChanged: measure()
    onIsFolderChanged: measure()
    Component.onCompleted: measure()
    Component.onDestruction: if (page) page.setFolderFrame(itemId, Qt.rect(0, 0, 0, 0))

    HoverHandler { id: hover }

    // The right click's menu, under the button: the button takes only the left one.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => {
            reveal.enabled = tile.page !== null && tile.page.canReveal(tile.itemId)
            menu.popup(tile, mouse.x, mouse.y)
        }
    }

    IslandButton {
        id: button
        objectName: "tileButton"
        anchors.fill: parent
        Accessible.name: tile.title
        Accessible.description: tile.stateName
        onClicked: if (tile.page) tile.page.click(tile.itemId)

        background: Rectangle {
            objectName: "tileBackground"
            radius: 12
            color: tile.hovering || tile.dropTarget ? Theme.palette.cardStrong : "transparent"
            border.width: tile.dropTarget ? 2 : 0
            border.color: Theme.palette.accent
        }
        contentItem: TileLabel {
            title: tile.title
            Rectangle {
                objectName: "tilePlate"
                visible: tile.glyph === ""
                anchors.fill: parent
                radius: 13
                color: Theme.palette.cardStrong
                Image {
                    visible: tile.image !== ""
                    anchors.fill: parent
                    anchors.margins: 6
                    source: tile.image
                    sourceSize.width: 80
                    sourceSize.height: 80
                    fillMode: Image.PreserveAspectFit
                    asynchronous: false
                }
                SymbolIcon {
                    visible: tile.image === ""
                    anchors.centerIn: parent
                    width: Theme.font.iconL.pixelSize
                    height: width
                    pointSize: Theme.font.iconL.pixelSize
                    name: tile.plateSymbol
                    color: Theme.palette.text2
                }
            }
            ShortcutGlyph {
                objectName: "tileGlyph"
                visible: tile.glyph !== ""
                symbol: tile.glyph
                on: tile.glyphOn
                warning: tile.glyphWarning
            }
        }
        IslandHelp { text: tile.help }
    }

    // The remove badge: one click arms it, a second within three seconds removes the tile.
    IslandButton {
        id: badge
        objectName: "removeBadge"
        // Over the tile's button, which rises while its help bubble shows.
        z: 11
        x: tile.width - width - 4
        y: -2
        width: 24
        height: 24
        visible: opacity > 0
        opacity: tile.hovering || tile.armed ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing } }
        Accessible.name: qsTr("Remover")
        onClicked: if (tile.page) tile.page.badge(tile.itemId)
        contentItem: Item {
            implicitWidth: 24
            implicitHeight: 24
            Rectangle {
                anchors.centerIn: parent
                width: 17
                height: 17
                radius: width / 2
                color: tile.armed ? Theme.palette.danger : Theme.palette.cardStrong
            }
            SymbolIcon {
                anchors.centerIn: parent
                width: 9
                height: 9
                pointSize: 9
                name: "xmark"
                color: Theme.palette.text
            }
        }
        IslandHelp { text: tile.armed ? qsTr("Clique de novo para remover") : qsTr("Remover") }
    }

    IslandMenu {
        id: menu
        objectName: "tileMenu"
        IslandMenuItem {
            objectName: "moveLeft"
            text: qsTr("Mover para a esquerda")
            onTriggered: tile.later(page => page.move(tile.itemId, -1))
        }
        IslandMenuItem {
            objectName: "moveRight"
            text: qsTr("Mover para a direita")
            onTriggered: tile.later(page => page.move(tile.itemId, 1))
        }
        IslandMenuItem {
            id: reveal
            objectName: "reveal"
            text: qsTr("Mostrar na pasta")
            visible: enabled
            height: enabled ? implicitHeight : 0
            onTriggered: tile.later(page => page.reveal(tile.itemId))
        }
        Controls.MenuSeparator {
            contentItem: Rectangle {
                implicitHeight: 1
                color: Theme.palette.border
            }
        }
        IslandMenuItem {
            objectName: "removeNow"
            text: qsTr("Remover")
            destructive: true
            onTriggered: tile.later(page => page.remove(tile.itemId))
        }
    }
}
