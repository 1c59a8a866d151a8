import QtQuick
import QtQuick.Templates as T
import Skerrow.Design

// One copied item in the Clipboard tab's list: its kind's tile, its title and age, and the pin of a favourite.
T.AbstractButton {
    id: row

    property string itemID
    property string kind
    property string symbol
    property string title
    property string subtitle
    property string swatch
    property bool favorite: false
    property bool selected: false
    readonly property ThemeAnimation pressAnimation: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.press

    signal deleteAsked(point at)

    objectName: "clipRow_" + itemID
    hoverEnabled: true
    Accessible.name: title + ", " + subtitle
    Accessible.selected: selected
    implicitHeight: 48
    opacity: pressed ? 0.85 : 1
    Behavior on opacity {
        NumberAnimation { duration: row.pressAnimation.duration; easing: row.pressAnimation.easing }
    }

    background: Rectangle {
        radius: 12
        color: row.selected || row.hovered ? Theme.palette.cardStrong : Qt.rgba(1, 1, 1, 0)
    }
    contentItem: ClipRowFace {
        kind: row.kind
        symbol: row.symbol
        title: row.title
        subtitle: row.subtitle
        swatch: row.swatch
        favorite: row.favorite
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => row.deleteAsked(row.mapToItem(null, point.position.x, point.position.y))
    }
}
