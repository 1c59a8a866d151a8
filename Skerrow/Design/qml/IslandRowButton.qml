import QtQuick
import QtQuick.Templates as T
import Skerrow.Design

// A button that is a row of a list: a one-line label on a rounded highlight while the pointer is over it; the
// whole row dims and shrinks a little while pressed.
T.AbstractButton {
    id: row

    readonly property ThemeAnimation pressAnimation: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.press
    readonly property ThemeAnimation hoverAnimation: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.hover

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: pressed ? 0.85 : 1
    scale: pressed && !Theme.reduceMotion ? 0.98 : 1

    Behavior on opacity {
        NumberAnimation { duration: row.pressAnimation.duration; easing: row.pressAnimation.easing }
    }
    Behavior on scale {
        NumberAnimation { duration: row.pressAnimation.duration; easing: row.pressAnimation.easing }
    }

    contentItem: Text {
        text: row.text
        font: Theme.font.rowTitle
        color: Theme.palette.text
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 12
        color: row.hovered ? Theme.palette.cardStrong : Qt.rgba(1, 1, 1, 0)
        Behavior on color {
            ColorAnimation { duration: row.hoverAnimation.duration; easing: row.hoverAnimation.easing }
        }
    }

    Rectangle {
        anchors.fill: parent
        z: 2
        radius: 12
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(Theme.palette.accent.r, Theme.palette.accent.g, Theme.palette.accent.b, 0.8)
        opacity: row.visualFocus ? 1 : 0
    }
}
