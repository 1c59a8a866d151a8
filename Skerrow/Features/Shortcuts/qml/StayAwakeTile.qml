import QtQuick
import Skerrow.Design
import Skerrow.Shortcuts

// The grid's first tile: the cup, filled and orange while the idle lock is held, a warning with the reason when
// the lock was refused or cannot be had here; a click opens the menu of modes, each of which sets its mode
// (choosing a checked one starts it afresh), or where no lock can be had at all, the reason.
IslandButton {
    id: tile

    property ShortcutsPageModel model

    objectName: "awakeTile"
    Accessible.name: qsTr("Ficar acordado")
    Accessible.description: model ? model.awakeStateName : ""
    onClicked: menu.popup(tile, tile.width - 12, 12)

    contentItem: TileLabel {
        title: tile.model ? tile.model.awakeTitle : qsTr("Ficar acordado")
        ShortcutGlyph {
            objectName: "awakeGlyph"
            symbol: tile.model && tile.model.awakeOn ? "cup.and.saucer.fill" : "cup.and.saucer"
            on: tile.model !== null && tile.model.awakeOn
            warning: tile.model !== null && tile.model.awakeRefused
        }
    }
    IslandHelp { text: tile.model ? tile.model.awakeHelp : "" }

    IslandMenu {
        id: menu
        objectName: "awakeTileMenu"
        // Where no mode can hold, the menu offers none and says why, wrapped at the menu's usual width (the menu
        // sizes its entries to the widest).
        Repeater {
            model: tile.model && tile.model.awakeNote !== "" ? [tile.model.awakeNote] : []
            delegate: Item {
                id: noteEntry
                required property string modelData
                implicitWidth: 236
                implicitHeight: note.implicitHeight
                Text {
                    id: note
                    objectName: "awakeTileNote"
                    width: noteEntry.width
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 4
                    bottomPadding: 4
                    text: noteEntry.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font.body
                    color: Theme.palette.text2
                }
            }
        }
        Repeater {
            model: tile.model ? tile.model.awakeMenu : []
            delegate: IslandMenuItem {
                required property int index
                required property string modelData
                objectName: "awakeTileMenu_" + index
                text: modelData
                // The linter of this Qt cannot follow ids into a delegate.
                // qmllint disable unqualified
                marked: tile.model !== null && tile.model.awakeChecks[index] === true
                onTriggered: if (tile.model) tile.model.chooseAwake(index)
                // qmllint enable unqualified
            }
        }
    }
}
