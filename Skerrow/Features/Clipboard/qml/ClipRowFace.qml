import QtQuick
import Skerrow.Design

// What a row of the Clipboard tab shows: the kind's tile (a colour's is the colour itself), the title over the age
// line, and the pin of a favourite.
Item {
    id: face

    property string kind
    property string symbol
    property string title
    property string subtitle
    // The colour a colour item names ("#AARRGGBB"), empty for any other.
    property string swatch
    property bool favorite: false

    function tileColor(kind) {
        switch (kind) {
        case "url": return Theme.palette.accent
        case "color": return Theme.palette.accent2
        case "image": return Theme.palette.success
        case "file": return Theme.palette.timer
        }
        return Theme.palette.text3
    }

    Rectangle {
        id: tile
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        objectName: "clipRowTile"
        radius: 10
        color: face.swatch.length > 0 ? face.swatch : face.tileColor(face.kind)
        border.width: face.swatch.length > 0 ? 1 : 0
        border.color: Theme.palette.border
        SymbolIcon {
            anchors.centerIn: parent
            visible: face.swatch.length === 0
            name: face.symbol
            color: Theme.palette.onTile
            pointSize: Theme.font.iconM.pixelSize
            Accessible.ignored: true
        }
    }
    Column {
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: pin.visible ? pin.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: "clipRowTitle"
            width: parent.width
            text: face.title
            font: Theme.font.rowTitle
            color: Theme.palette.text
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            objectName: "clipRowSubtitle"
            width: parent.width
            text: face.subtitle
            font: Theme.font.secondary
            color: Theme.palette.text3
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
    SymbolIcon {
        id: pin
        objectName: "clipRowPin"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: face.favorite
        name: "pin"
        color: Theme.palette.text3
        pointSize: Theme.font.micro.pixelSize
        Accessible.ignored: true
    }
}
