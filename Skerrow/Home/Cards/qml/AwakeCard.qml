import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design
import Skerrow.Home.Cards

// The stay-awake card: the state and the time left, one tap to switch it, the durations as chips on a wide card
// and in the menu of a right click. Low cards are one row; the model picks what the size leaves room for.
IslandCard {
    id: card

    property AwakeCardModel model
    // The widget's tile, from the Home grid that owns it.
    property Component tile: null
    readonly property bool on: model !== null && model.on
    readonly property bool single: model === null || model.single
    readonly property bool refused: model !== null && model.refused
    // A low card leaves out the header, for the state and the pill under it.
    readonly property bool header: model !== null && model.showsHeader && height >= 110
    // One column of a crowded grid: tighter margins, the name smaller on two lines, the state shrinking to fit.
    readonly property bool narrow: width < 100
    readonly property color stateColor: refused ? Theme.palette.warning : on ? Theme.palette.timer : Theme.palette.text2

    objectName: "awakeCard"
    radius: 22
    // The grid gives the card its size; the layout follows it, so the content cannot size the card.
    implicitWidth: 0
    implicitHeight: 0
    Accessible.role: Accessible.Grouping
    Accessible.name: model ? model.title : ""

    Binding { target: card.model; property: "width"; value: card.width; when: card.model !== null }
    Binding { target: card.model; property: "height"; value: card.height; when: card.model !== null }

    // The linter of this Qt cannot follow ids into a component.
    // qmllint disable unqualified
    component Tile: Loader {
        width: 20
        height: 20
        sourceComponent: card.tile
    }

    component StateLine: Text {
        font: Theme.font.secondary
        fontSizeMode: card.narrow ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.round(Theme.font.secondary.pixelSize * 0.7)
        color: card.stateColor
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    component NameLine: Text {
        text: card.model ? card.model.title : ""
        font.family: Theme.font.caption.family
        font.pixelSize: card.narrow ? Theme.font.micro.pixelSize : Theme.font.caption.pixelSize
        font.weight: Font.DemiBold
        color: Theme.palette.text
        elide: Text.ElideRight
        wrapMode: card.narrow ? Text.WordWrap : Text.NoWrap
        maximumLineCount: card.narrow ? 2 : 1
        textFormat: Text.PlainText
    }

    component Pill: IslandButton {
        id: pill
        property bool fill: false
        objectName: "awakePill"
        Accessible.name: card.model ? card.model.pillTitle : ""
        Accessible.description: card.model ? card.model.stateName : ""
        onClicked: if (card.model) card.model.flip()
        contentItem: CardPillLabel {
            title: card.model ? card.model.pillTitle : ""
            fill: pill.fill
        }
        IslandHelp { text: card.model ? card.model.help : "" }
    }
    // qmllint enable unqualified

    // The right click's durations, the same in both forms.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => menu.popup(mouse.x, mouse.y)
    }
    Controls.Menu {
        id: menu
        objectName: "awakeMenu"
        background: Rectangle {
            implicitWidth: 180
            radius: 8
            color: Theme.palette.surface
            border.color: Theme.palette.border
            border.width: 1
        }
        Repeater {
            model: card.model ? card.model.menu : []
            delegate: Controls.MenuItem {
                id: entry
                required property int index
                required property string modelData
                objectName: "awakeMenu_" + index
                text: modelData
                // qmllint disable unqualified
                onTriggered: if (card.model) card.model.pick(index)
                // qmllint enable unqualified
                contentItem: Text {
                    text: entry.text
                    font: Theme.font.body
                    color: Theme.palette.text
                    textFormat: Text.PlainText
                }
                background: Rectangle {
                    radius: 6
                    color: entry.highlighted ? Theme.palette.surfaceHover : "transparent"
                }
            }
        }
    }

    // One row: the tile, the name over the state and the pill at the end; too narrow for the pill, the whole
    // row is the button.
    Item {
        id: row
        objectName: "awakeRow"
        visible: card.single
        anchors.fill: parent
        anchors.leftMargin: card.narrow ? 8 : 12
        anchors.rightMargin: card.narrow ? 8 : 12
        readonly property bool whole: card.model !== null && card.model.rowIsButton

        IslandButton {
            id: rowButton
            objectName: "awakeRowButton"
            visible: row.whole
            anchors.fill: parent
            Accessible.name: card.model ? card.model.title : ""
            Accessible.description: card.model ? card.model.stateName : ""
            onClicked: if (card.model) card.model.flip()
            IslandHelp { text: card.model ? card.model.help : "" }
        }
        Item {
            // The whole row's button carries the row as its label. The linter of this Qt takes the button for no
            // item.
            // qmllint disable
            parent: row.whole ? rowButton : row
            // qmllint enable
            anchors.fill: parent
            Tile {
                id: rowTile
                visible: !card.narrow
                width: visible ? 20 : 0
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                anchors.left: rowTile.right
                anchors.leftMargin: rowTile.visible ? 8 : 0
                anchors.right: parent.right
                anchors.rightMargin: rowPill.visible ? rowPill.width + 8 : 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                NameLine { width: parent.width }
                StateLine {
                    objectName: "awakeRowState"
                    width: parent.width
                    text: card.model ? card.model.mainLine : ""
                }
            }
        }
        Pill {
            id: rowPill
            visible: !row.whole
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // The column: the header (or the name in small type), the state, and the chips or the pill at the bottom.
    Item {
        id: column
        objectName: "awakeColumn"
        visible: !card.single
        anchors.fill: parent
        anchors.margins: card.narrow ? 8 : 16

        Column {
            // On a low card the state stands midway above the pill, clear of the card's corners.
            y: card.height < 110 ? Math.max(0, (parent.height - 34 - height) / 2) : 0
            width: parent.width
            spacing: 8

            Item {
                objectName: "awakeHeader"
                visible: card.header
                width: parent.width
                height: 24
                Tile {
                    id: headerTile
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    anchors.left: headerTile.right
                    anchors.leftMargin: 8
                    anchors.right: headerOff.visible ? headerOff.left : parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.model ? card.model.title : ""
                    font: Theme.font.headline
                    color: Theme.palette.text
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                IslandButton {
                    id: headerOff
                    objectName: "awakeHeaderOff"
                    visible: card.model !== null && card.model.active
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: if (card.model) card.model.turnOff()
                    contentItem: Text {
                        leftPadding: 8
                        rightPadding: 8
                        height: 24
                        verticalAlignment: Text.AlignVCenter
                        text: card.model ? card.model.offTitle : ""
                        font: Theme.font.caption
                        color: Theme.palette.text2
                        textFormat: Text.PlainText
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 2
                // A low card keeps the state and the pill: the tile goes, and the name unless one line holds it.
                Tile {
                    visible: card.model !== null && card.model.showsColumnTile && card.height >= 110
                    height: visible ? 22 : 0
                }
                WordsText {
                    id: columnTitle
                    readonly property bool tall: card.height >= 140
                    visible: card.model !== null && !card.header && fits
                             && (tall || titleMetrics.advanceWidth <= width)
                    width: parent.width
                    text: card.model ? card.model.title : ""
                    font.family: Theme.font.caption.family
                    font.pixelSize: card.narrow ? Theme.font.micro.pixelSize : Theme.font.caption.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.palette.text
                    maximumLineCount: tall ? 2 : 1
                    TextMetrics {
                        id: titleMetrics
                        font: columnTitle.font
                        text: columnTitle.text
                    }
                }
                StateLine {
                    objectName: "awakeState"
                    width: parent.width
                    text: card.model ? card.model.mainLine : ""
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                }
                StateLine {
                    objectName: "awakeDetail"
                    visible: text !== ""
                    width: parent.width
                    text: card.model ? card.model.detail : ""
                    color: card.refused ? Theme.palette.warning : Theme.palette.timer
                    wrapMode: card.refused ? Text.Wrap : Text.NoWrap
                    maximumLineCount: 2
                }
            }
        }

        Row {
            objectName: "awakeChips"
            visible: card.model !== null && card.model.showsChips
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 4
            // By count: a list would make every chip anew at each change of the card, the one under the pointer
            // too, and the island would lose the pointer's hover with it.
            Repeater {
                model: card.model && card.model.showsChips ? card.model.chips.length : 0
                delegate: IslandButton {
                    id: chip
                    required property int index
                    // qmllint disable unqualified
                    readonly property var modelData: card.model && index < card.model.chips.length
                                                     ? card.model.chips[index] : ({title: "", symbol: "", selected: false})
                    // qmllint enable unqualified
                    objectName: "awakeChip_" + index
                    width: (parent.width - 4 * 3) / 4
                    height: 22
                    Accessible.name: modelData.title
                    Accessible.checkable: true
                    Accessible.checked: modelData.selected
                    // qmllint disable unqualified
                    onClicked: if (card.model) card.model.pick(index)
                    // qmllint enable unqualified
                    contentItem: Item {
                        implicitWidth: chip.width
                        implicitHeight: 22
                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: chip.modelData.selected ? Theme.palette.timer : Theme.palette.surface
                        }
                        Text {
                            visible: chip.modelData.symbol === ""
                            anchors.fill: parent
                            anchors.leftMargin: 4
                            anchors.rightMargin: 4
                            text: chip.modelData.title
                            font.family: Theme.font.micro.family
                            font.pixelSize: Theme.font.micro.pixelSize
                            font.weight: Font.DemiBold
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Math.round(Theme.font.micro.pixelSize * 0.8)
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: chip.modelData.selected ? Theme.palette.islandBg : Theme.palette.text2
                            textFormat: Text.PlainText
                        }
                        SymbolIcon {
                            visible: chip.modelData.symbol !== ""
                            anchors.centerIn: parent
                            name: chip.modelData.symbol
                            pointSize: Theme.font.micro.pixelSize
                            color: chip.modelData.selected ? Theme.palette.islandBg : Theme.palette.text2
                        }
                    }
                }
            }
        }
        Pill {
            objectName: "awakeColumnPill"
            fill: true
            visible: card.model !== null && !card.model.showsChips
            anchors.bottom: parent.bottom
            width: parent.width
        }
    }
}
