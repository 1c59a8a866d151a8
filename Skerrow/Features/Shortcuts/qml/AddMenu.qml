import QtQuick
import QtQuick.Controls.Basic as Controls
import Skerrow.Design
import Skerrow.Shortcuts

// Adds a tile by hand: a file, folder or app from the open panel, an address, or a ready action. In the grid it is
// a tile with the plus glyph; in the empty state, a wide accent pill.
Controls.AbstractButton {
    id: add

    property ShortcutsPageModel model
    property bool compact: true

    objectName: compact ? "addTile" : "addPill"
    hoverEnabled: true
    Accessible.name: qsTr("Adicionar")
    onClicked: menu.popup(add, add.width - 12, 12)

    contentItem: Loader {
        sourceComponent: add.compact ? tile : pill
    }
    Component {
        id: tile
        TileLabel {
            title: qsTr("Adicionar")
            ShortcutGlyph { symbol: "plus" }
        }
    }
    Component {
        id: pill
        Rectangle {
            implicitWidth: pillText.implicitWidth + 24
            implicitHeight: pillText.implicitHeight + 12
            radius: height / 2
            color: Theme.palette.accent
            Text {
                id: pillText
                anchors.centerIn: parent
                text: qsTr("Adicionar")
                font: Theme.font.caption
                color: Theme.palette.islandBg
                textFormat: Text.PlainText
            }
        }
    }

    IslandMenu {
        id: menu
        objectName: "addMenu"
        IslandMenuItem {
            objectName: "addFiles"
            text: qsTr("App, pasta ou arquivo…")
            onTriggered: if (add.model) add.model.chooseFiles()
        }
        IslandMenuItem {
            objectName: "addAddress"
            text: qsTr("Endereço…")
            onTriggered: if (add.model) add.model.chooseAddress()
        }
        IslandMenu {
            objectName: "addReady"
            space: menu.space
            title: qsTr("Ação pronta")
            Repeater {
                model: add.model ? add.model.readyActions : []
                delegate: IslandMenuItem {
                    required property int index
                    required property string modelData
                    objectName: "addReady_" + index
                    text: modelData
                    // qmllint disable unqualified
                    onTriggered: if (add.model) add.model.addAction(index)
                    // qmllint enable unqualified
                }
            }
        }
    }
}
