import QtQuick
import Skerrow.Design
import Skerrow.Island

// The card of a new release above Home's grid: its version and the titles of its notes on one row, and "Fechar".
Rectangle {
    id: card

    // The island model, which carries the pending release.
    property IslandSurface model: null
    readonly property string version: model ? model.whatsNewVersion : ""
    readonly property string titles: model ? model.whatsNewTitles : ""

    signal close()

    // "Fechar" in the island's light on a capsule of the text colour.
    component Capsule: Rectangle {
        property alias text: label.text
        implicitWidth: label.implicitWidth + 32
        implicitHeight: 28
        radius: height / 2
        color: Theme.palette.text
        Text {
            id: label
            anchors.centerIn: parent
            font: Theme.font.headline
            color: Theme.palette.islandBg
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }

    implicitHeight: 44
    radius: 12
    color: Theme.palette.card

    Accessible.role: Accessible.StaticText
    Accessible.name: heading.text + " " + card.version + ", " + card.titles

    SymbolIcon {
        id: sparkles
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "sparkles"
        pointSize: Theme.font.iconM.pixelSize
        color: Theme.palette.text2
        Accessible.ignored: true
    }
    Column {
        anchors.left: sparkles.right
        anchors.leftMargin: 12
        anchors.right: closeButton.left
        anchors.rightMargin: 12 + 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            width: parent.width
            spacing: 8
            Text {
                id: heading
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - versionText.width - parent.spacing)
                text: IslandChrome.text("Novidades")
                font: Theme.font.headline
                color: Theme.palette.text
                maximumLineCount: 1
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                id: versionText
                objectName: "whatsNewVersion"
                anchors.verticalCenter: parent.verticalCenter
                text: card.version
                font: Theme.font.caption
                color: Theme.palette.text2
                textFormat: Text.PlainText
            }
        }
        Text {
            objectName: "whatsNewTitles"
            width: parent.width
            text: card.titles
            font: Theme.font.caption
            color: Theme.palette.text2
            maximumLineCount: 1
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
    IslandButton {
        id: closeButton
        objectName: "whatsNewClose"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: IslandChrome.text("Fechar")
        contentItem: Capsule { text: closeButton.text }
        onClicked: card.close()
    }
}
