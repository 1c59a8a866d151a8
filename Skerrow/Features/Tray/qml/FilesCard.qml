import QtQuick
import Skerrow.Design
import Skerrow.Tray

// The tray's files: the header with the count or the notice, the small recent screenshots and the clear button,
// then the cells and the add tile, or the empty tray to drop on with the recent screenshots under it.
IslandCard {
    id: card

    property TrayPageModel model: null
    property bool dropTargeted: false
    readonly property bool empty: !model || model.count === 0
    readonly property bool hasNotice: model !== null && model.noticeKind !== ""
    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fast

    radius: 22

    // The clear button's capsule: the danger colour under the pointer.
    component ClearLabel: Rectangle {
        id: capsule
        property bool hot: false
        implicitWidth: clearRow.implicitWidth + 24
        implicitHeight: 28
        radius: height / 2
        color: hot ? Qt.rgba(Theme.palette.danger.r, Theme.palette.danger.g, Theme.palette.danger.b, 0.18)
                   : Theme.palette.cardStrong
        Row {
            id: clearRow
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "trash"
                pointSize: Theme.font.caption.pixelSize
                color: capsule.hot ? Theme.palette.danger : Theme.palette.text2
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Limpar bandeja")
                textFormat: Text.PlainText
                font: Theme.font.caption
                color: capsule.hot ? Theme.palette.danger : Theme.palette.text2
            }
        }
    }

    Column {
        x: 16
        y: 16
        width: card.width - 32
        height: card.height - 32
        spacing: 16

        Row {
            id: header
            objectName: "trayHeader"
            visible: !card.empty || card.hasNotice
            width: parent.width
            height: 28
            spacing: 8
            // What the notice or the count leaves room for: the small screenshots and the clear button.
            readonly property real trailing: (clear.visible ? clear.width + 8 : 0)
                                             + (headerPrints.visible ? headerPrints.width + 8 : 0)

            NoticeCapsule {
                objectName: "noticeCapsule"
                visible: card.hasNotice
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width - header.trailing)
                text: card.model ? card.model.noticeText : ""
                kind: card.model ? card.model.noticeKind : ""
                progress: card.model ? card.model.progress : -1
            }
            Text {
                objectName: "countText"
                visible: !card.hasNotice
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width - header.trailing)
                text: card.model ? card.model.countText : ""
                textFormat: Text.PlainText
                font: Theme.font.caption
                color: Theme.palette.text3
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.round(Theme.font.caption.pixelSize * 0.85)
            }
            RecentPrints {
                id: headerPrints
                objectName: "headerPrints"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 148)
                height: implicitHeight
                compact: true
                prints: card.model ? card.model.recentPrints : []
                onOpenRequested: (path) => { if (card.model) card.model.openPrint(path) }
                onDragRequested: (path) => { if (card.model) card.model.dragPrint(path) }
            }
        }

        EmptyTray {
            objectName: "emptyTray"
            visible: card.empty
            width: parent.width
            height: parent.height - (header.visible ? header.height + parent.spacing : 0)
                    - (fullPrints.visible ? fullPrints.height + parent.spacing : 0)
            dropTargeted: card.dropTargeted
            onActivated: if (card.model) card.model.pickFiles()
        }

        // Under the empty tray, while no notice takes the header.
        RecentPrints {
            id: fullPrints
            objectName: "fullPrints"
            visible: card.empty && !card.hasNotice && prints.length > 0
            width: parent.width
            height: implicitHeight
            prints: card.model ? card.model.recentPrints : []
            onOpenRequested: (path) => { if (card.model) card.model.openPrint(path) }
            onDragRequested: (path) => { if (card.model) card.model.dragPrint(path) }
        }

        // Whole tiles only: the strip is as wide as the tiles it holds whole, its scrolling comes to rest at a
        // tile's start, and the add tile's place ends on a tile's step, so at rest no tile is cut at the edge.
        ListView {
            id: cells
            objectName: "trayCells"
            // A tile (TrayCell's width) and the gap after it.
            readonly property real step: 96 + spacing
            visible: !card.empty
            x: 8
            width: Math.max(Math.floor((parent.width - x + spacing) / step), 1) * step - spacing
            height: parent.height - header.height - parent.spacing
            orientation: ListView.Horizontal
            spacing: 24
            rightMargin: footerItem ? Math.max(step - footerItem.width, 0) : 0
            snapMode: ListView.SnapToItem
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: card.model ? card.model.entries : []
            // The add tile ends the strip; the linter of this Qt cannot follow ids into it.
            // qmllint disable unqualified
            footer: Item {
                width: add.width + 24
                height: add.height
                AddTile {
                    id: add
                    x: 24
                    dropTargeted: card.dropTargeted
                    onActivated: if (card.model) card.model.pickFiles()
                }
            }
            // qmllint enable unqualified
            // The cells act on the page model; the linter of this Qt cannot follow ids into a delegate.
            // qmllint disable unqualified
            delegate: TrayCell {
                required property var modelData
                entry: modelData
                onRemoveRequested: if (card.model) card.model.remove(modelData.id)
                onRevealRequested: if (card.model) card.model.reveal(modelData.id)
            }
            // qmllint enable unqualified
            add: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: card.motion.duration }
                NumberAnimation {
                    property: "scale"; from: Theme.reduceMotion ? 1 : 0.96; to: 1; duration: card.motion.duration
                }
            }
            displaced: Transition {
                NumberAnimation { property: "x"; duration: card.motion.duration; easing: card.motion.easing }
            }
        }
    }

    IslandButton {
        id: clear
        objectName: "clearTray"
        visible: !card.empty
        x: card.width - 16 - width
        y: 16
        height: 28
        onClicked: if (card.model) card.model.removeAll()
        contentItem: ClearLabel { hot: clear.hovered }
        IslandHelp { text: qsTr("Tira tudo da bandeja. Os arquivos continuam onde estão.") }
    }
}
