import QtQuick
import Skerrow.Design

// The last tile of the strip: a click asks for files; while files are dragged over the island it invites the
// drop.
IslandButton {
    id: tile

    property bool dropTargeted: false

    signal activated()

    objectName: "addTile"
    Accessible.name: qsTr("Adicionar arquivos")
    onClicked: tile.activated()

    contentItem: Item {
        implicitWidth: 80
        implicitHeight: 80
        SymbolIcon {
            anchors.centerIn: parent
            name: tile.dropTargeted ? "arrow.down" : "plus"
            pointSize: Theme.font.iconL.pixelSize
            color: tile.dropTargeted ? Theme.palette.accent : Theme.palette.text3
        }
        DashedFrame {
            anchors.fill: parent
            radius: 18
            solid: tile.dropTargeted
        }
    }
    IslandHelp {
        below: true
        text: tile.dropTargeted ? qsTr("Solte para guardar a referência") : qsTr("Solte arquivos aqui")
    }
}
