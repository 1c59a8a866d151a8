import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The Downloads card: the most recent running download with its bar and progress line, and the newest arrival
// as a button that shows it in the file manager and can be dragged out. Names are cut as every file name is.
IslandCard {
    id: card

    property DownloadsCardModel model
    // The widget's tile, from the Home grid that owns it.
    property Component tile: null
    // False while Home is being edited: the arrival does nothing and carries nothing.
    property bool interactive: true

    objectName: "downloadsCard"
    radius: 22
    implicitWidth: 0
    implicitHeight: 0
    Accessible.role: Accessible.Grouping
    Accessible.name: model ? model.title : ""

    // Showing the card starts the watch; the Home grid hands the model over once the card is loaded.
    onModelChanged: if (model) model.appeared()

    component Name: FileNameText {
        font: Theme.font.secondary
        color: Theme.palette.text
    }

    Column {
        x: 16
        y: 16
        width: card.width - 32
        spacing: 8

        Row {
            spacing: 8
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                sourceComponent: card.tile
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: card.model ? card.model.title : ""
                font.family: Theme.font.micro.family
                font.pixelSize: Theme.font.micro.pixelSize
                font.weight: Font.DemiBold
                font.capitalization: Font.AllUppercase
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
        }

        Column {
            objectName: "downloadsActive"
            visible: card.model !== null && card.model.hasActive
            width: parent.width
            spacing: 2
            Accessible.role: Accessible.ProgressBar
            Accessible.name: card.model ? card.model.activeName : ""
            Accessible.description: card.model ? card.model.progressValue : ""

            Name {
                objectName: "downloadsActiveName"
                width: parent.width
                name: card.model ? card.model.activeName : ""
            }
            // The bar: a full dim fill while the size to come is unknown.
            Item {
                width: parent.width
                height: 4
                Accessible.ignored: true
                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: Theme.palette.track
                }
                Rectangle {
                    objectName: "downloadsBarFill"
                    readonly property bool known: card.model !== null && card.model.fraction >= 0
                    width: known ? parent.width * card.model.fraction : parent.width
                    height: parent.height
                    radius: 2
                    color: Theme.palette.accent
                    opacity: known ? 1 : 0.35
                }
            }
            Text {
                objectName: "downloadsProgress"
                width: parent.width
                text: card.model ? card.model.progressLine : ""
                font.family: Theme.font.micro.family
                font.pixelSize: Theme.font.micro.pixelSize
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        IslandButton {
            id: ready
            objectName: "downloadsReady"
            visible: card.model !== null && card.model.hasReady
            width: parent.width
            enabled: card.interactive
            Accessible.name: card.model ? card.model.readyName : ""
            Accessible.description: card.model ? card.model.dragHint : ""
            onClicked: if (card.model) card.model.reveal()

            // Dragged out, the file goes as a reference in place: copied or linked by whoever takes it, never
            // moved away.
            Drag.active: dragArea.drag.active
            Drag.dragType: Drag.Automatic
            Drag.supportedActions: Qt.CopyAction | Qt.LinkAction
            Drag.mimeData: card.model && card.interactive ? { "text/uri-list": card.model.readyUri } : {}

            contentItem: Row {
                spacing: 8
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize.width: 40
                    sourceSize.height: 40
                    source: card.model && card.model.readyIcon !== "" ? "image://fileicon/" + card.model.readyIcon : ""
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: ready.width - 28
                    Name {
                        objectName: "downloadsReadyName"
                        width: parent.width
                        name: card.model ? card.model.readyName : ""
                    }
                    Text {
                        objectName: "downloadsReadySubline"
                        text: card.model ? card.model.readySubline : ""
                        font: Theme.font.micro
                        color: card.model && card.model.justArrived ? Theme.palette.success : Theme.palette.text2
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                }
            }
            MouseArea {
                id: dragArea
                anchors.fill: parent
                enabled: card.interactive
                drag.target: card.interactive ? dragProxy : null
                onClicked: ready.clicked()
            }
            Item { id: dragProxy }
            IslandHelp { text: card.model ? card.model.revealHelp : "" }
        }

        Text {
            objectName: "downloadsEmpty"
            visible: card.model === null || card.model.showsEmpty
            width: parent.width
            text: card.model ? card.model.emptyText : ""
            font: Theme.font.secondary
            color: Theme.palette.text2
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
}
