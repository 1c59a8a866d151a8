import QtQuick
import Skerrow.Design
import Skerrow.Island

// The strip under the tabs while Home is edited: how the gestures go, and the button that shows and hides the
// widget gallery beside the grid.
Item {
    id: footer

    property IslandSurface model: null

    implicitHeight: 32

    Text {
        objectName: "homeEditHint"
        anchors.left: parent.left
        anchors.right: galleryButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: IslandChrome.text("Arraste para mover · alça redimensiona · − tira · + põe uma vaga")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.font.secondary
        color: Theme.palette.text3
    }

    IslandButton {
        id: galleryButton
        objectName: "galleryButton"
        readonly property string title: IslandChrome.text("Ordem e vagas")
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: implicitContentWidth + 32
        height: 28
        Accessible.name: title
        // The capsule is what a press hits.
        background: Rectangle {
            radius: height / 2
            color: Theme.palette.cardStrong
        }
        contentItem: Row {
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "plus"
                color: Theme.palette.text
                pointSize: Theme.font.headline.pixelSize
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: galleryButton.title
                font: Theme.font.headline
                color: Theme.palette.text
            }
        }
        onClicked: if (footer.model) footer.model.homeGallery = !footer.model.homeGallery
    }
}
