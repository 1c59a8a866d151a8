import QtQuick
import Skerrow.Design
import Skerrow.Clipboard

// The Clipboard tab: while the history is off, an invitation to switch it on; else the list of what was copied,
// with its filters and the clear-all button, beside the preview of the selected item.
Item {
    id: tab

    property ClipboardPageModel model: null
    readonly property bool on: model !== null && model.enabled
    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fast

    component Arrival: Transition {
        id: arrival
        property int duration
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: arrival.duration }
        NumberAnimation { property: "scale"; from: Theme.reduceMotion ? 1 : 0.96; to: 1; duration: arrival.duration }
    }
    component Departure: Transition {
        id: departure
        property int duration
        NumberAnimation { property: "opacity"; to: 0; duration: departure.duration }
        NumberAnimation { property: "scale"; to: Theme.reduceMotion ? 1 : 0.96; duration: departure.duration }
    }

    IslandCard {
        objectName: "clipboardInvitation"
        anchors.fill: parent
        visible: tab.model !== null && !tab.on
        Column {
            anchors.centerIn: parent
            width: Math.min(420, parent.width - 32)
            spacing: 8
            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "doc.on.clipboard"
                color: Theme.palette.text3
                pointSize: Theme.font.iconL.pixelSize
                Accessible.ignored: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Histórico do clipboard")
                font: Theme.font.headline
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("Guarda o que você copia (texto, links, cores, imagens e arquivos) só neste computador. Ignora senhas marcadas como sigilosas e os gerenciadores de senhas.")
                font: Theme.font.caption
                color: Theme.palette.text3
                textFormat: Text.PlainText
            }
            IslandButton {
                objectName: "clipboardTurnOn"
                anchors.horizontalCenter: parent.horizontalCenter
                Accessible.name: qsTr("Ligar o histórico")
                contentItem: TurnOnFace {
                    title: qsTr("Ligar o histórico")
                }
                onClicked: tab.model.turnOn()
            }
        }
    }

    Row {
        id: columns
        anchors.fill: parent
        visible: tab.on
        spacing: 12
        readonly property bool split: tab.model !== null && tab.model.previewColumn !== "none"
        readonly property real columnWidth: split ? (width - spacing) / 2 : width

        IslandCard {
            id: listCard
            objectName: "clipboardList"
            width: columns.columnWidth
            height: columns.height

            Row {
                id: header
                x: 16
                y: 16
                width: parent.width - 32
                height: 28
                spacing: 8

                Flickable {
                    id: chipScroll
                    width: Math.min(chips.implicitWidth + (fits ? 0 : 16), header.width - clearButton.width - header.spacing)
                    height: 28
                    readonly property bool fits: chips.implicitWidth <= header.width - clearButton.width - header.spacing
                    contentWidth: chips.implicitWidth + (fits ? 0 : 16)
                    interactive: !fits
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    Behavior on contentX {
                        NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing }
                    }
                    function centre(chip) {
                        if (fits || !chip) return
                        const wanted = chip.x + chip.width / 2 - width / 2
                        contentX = Math.max(0, Math.min(contentWidth - width, wanted))
                    }
                    Row {
                        id: chips
                        spacing: 4
                        Repeater {
                            id: chipRepeater
                            model: tab.model ? tab.model.filters : []
                            delegate: FilterChip {
                                id: chipDelegate
                                required property var modelData
                                filterID: chipDelegate.modelData.id
                                title: chipDelegate.modelData.title
                                symbol: chipDelegate.modelData.symbol
                                current: tab.model !== null && tab.model.filter === chipDelegate.modelData.id // qmllint disable unqualified
                                onClicked: tab.model.chooseFilter(chipDelegate.modelData.id) // qmllint disable unqualified
                                onCurrentChanged: if (chipDelegate.current) chipScroll.centre(chipDelegate) // qmllint disable unqualified
                            }
                        }
                    }
                    // The strip fades out over its last 16 points when it scrolls.
                    Rectangle {
                        visible: !chipScroll.fits
                        x: chipScroll.contentX + chipScroll.width - 16
                        width: 16
                        height: 28
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "transparent" }
                            GradientStop { position: 1; color: Theme.palette.islandBg }
                        }
                    }
                }

                IslandButton {
                    id: clearButton
                    objectName: "clipboardClear"
                    readonly property bool armed: tab.model !== null && tab.model.confirmClear
                    enabled: tab.model !== null && tab.model.hasHistory
                    Accessible.name: qsTr("Apagar tudo")
                    contentItem: ClearFace {
                        armed: clearButton.armed
                    }
                    onClicked: tab.model.pressClear()
                    IslandHelp {
                        text: qsTr("Apagar tudo")
                    }
                }
            }

            Text {
                objectName: "clipboardLimitation"
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                width: parent.width - 32
                visible: text !== ""
                text: tab.model ? tab.model.limitation : ""
                font: Theme.font.micro
                color: Theme.palette.text3
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }

            EmptyState {
                objectName: "clipboardEmpty"
                anchors.top: header.bottom
                anchors.topMargin: 8
                anchors.bottom: parent.bottom
                width: parent.width
                visible: tab.model !== null && tab.model.shownCount === 0
                icon: "doc.on.clipboard"
                title: tab.model ? tab.model.emptyTitle : ""
                message: tab.model ? tab.model.emptyMessage : ""
            }

            ListView {
                id: rows
                objectName: "clipboardRows"
                anchors.top: header.bottom
                anchors.topMargin: 8
                anchors.bottom: parent.bottom
                x: 8
                width: parent.width - 16
                visible: tab.model !== null && tab.model.shownCount > 0
                clip: true
                spacing: 4
                bottomMargin: 16
                boundsBehavior: Flickable.StopAtBounds
                model: tab.model ? tab.model.rows : null
                add: Arrival { duration: tab.motion.duration }
                remove: Departure { duration: tab.motion.duration }
                displaced: Transition {
                    NumberAnimation { property: "y"; duration: tab.motion.duration }
                }
                delegate: ClipRow {
                    id: rowDelegate
                    required property var model
                    itemID: rowDelegate.model.itemID
                    kind: rowDelegate.model.kind
                    symbol: rowDelegate.model.symbol
                    title: rowDelegate.model.title
                    subtitle: rowDelegate.model.subtitle
                    swatch: rowDelegate.model.swatch
                    favorite: rowDelegate.model.favorite
                    selected: rowDelegate.model.selected
                    width: ListView.view.width
                    onClicked: tab.model.select(rowDelegate.itemID) // qmllint disable unqualified
                    onDeleteAsked: (at) => { // qmllint disable unqualified
                        rowMenu.itemID = rowDelegate.itemID
                        const local = tab.mapFromItem(null, at.x, at.y)
                        rowMenu.x = Math.min(local.x, tab.width - rowMenu.width)
                        rowMenu.y = Math.min(local.y, tab.height - rowMenu.height)
                        rowMenu.open()
                    }
                }
                // The last 16 points fade out.
                Rectangle {
                    parent: listCard
                    x: rows.x
                    width: rows.width
                    y: rows.y + rows.height - 16
                    height: 16
                    visible: rows.visible && rows.contentHeight > rows.height
                    gradient: Gradient {
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 1; color: Qt.rgba(Theme.palette.islandBg.r, Theme.palette.islandBg.g, Theme.palette.islandBg.b, 0.85) }
                    }
                }
            }
        }

        IslandCard {
            objectName: "clipboardPreviewCard"
            width: columns.columnWidth
            height: columns.height
            visible: columns.split
            ClipPreview {
                objectName: "clipboardPreview"
                anchors.fill: parent
                visible: tab.model !== null && tab.model.previewColumn === "preview"
                model: tab.model ? tab.model.preview : null
            }
        }
    }

    // A row's menu: one destructive button; a press anywhere else closes it.
    MouseArea {
        anchors.fill: parent
        visible: rowMenu.visible
        acceptedButtons: Qt.AllButtons
        onPressed: rowMenu.visible = false
    }
    Rectangle {
        id: rowMenu
        property string itemID
        visible: false
        width: deleteButton.implicitWidth + 8
        height: deleteButton.implicitHeight + 8
        radius: 10
        color: Theme.palette.cardStrong
        border.width: 0.5
        border.color: Theme.palette.border
        function open() { visible = true }
        IslandRowButton {
            id: deleteButton
            objectName: "clipRowDelete"
            x: 4
            y: 4
            text: qsTr("Apagar")
            leftPadding: 12
            rightPadding: 12
            topPadding: 6
            bottomPadding: 6
            onClicked: {
                rowMenu.visible = false
                tab.model.removeItem(rowMenu.itemID)
            }
        }
    }
}
