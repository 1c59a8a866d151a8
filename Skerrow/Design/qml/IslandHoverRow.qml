import QtQuick
import Skerrow.Design

// A row that lights up with a rounded highlight while the pointer is over it.
Item {
    id: row

    default property alias content: holder.data
    readonly property bool hovered: hover.hovered && visible
    readonly property ThemeAnimation hoverAnimation: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.hover

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    HoverHandler { id: hover }

    Rectangle {
        objectName: "highlight"
        anchors.fill: parent
        radius: 12
        color: Theme.palette.cardStrong
        opacity: row.hovered ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: row.hoverAnimation.duration; easing: row.hoverAnimation.easing }
        }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
