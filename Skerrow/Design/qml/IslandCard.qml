import QtQuick
import Skerrow.Design

// A block of the open island's content: sheen, fill, content and rim. While the island reveals its content the
// card fades in, grows from 96 % and rises 6 points, later the further right it sits; hiding is quick and at once.
Item {
    id: card

    property real radius: 22
    // A fully transparent tint means none.
    property color tint: "transparent"
    default property alias content: holder.data

    readonly property bool revealed: IslandEnvironment.reveal
    readonly property color fillColor: Theme.reduceTransparency ? Theme.palette.surface : Theme.palette.card

    // What the card shows now; it follows `revealed` with the stagger's pause and the reveal or hide animation.
    property bool shown: revealed
    property int pause: 0
    property ThemeAnimation animation: Theme.motion.reveal
    property real speed: 1
    readonly property int runTime: Math.round(animation.duration / speed)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    function leftEdge() {
        return card.mapToItem(IslandEnvironment.spaceItem, 0, 0).x
    }

    onRevealedChanged: {
        if (revealed) {
            pause = Theme.feedback.cardRevealDelay(leftEdge(), Theme.reduceMotion)
            animation = Theme.motion.reveal
            speed = 1
        } else {
            pause = 0
            animation = Theme.motion.settle
            speed = Theme.feedback.cardHideSpeed()
        }
        shown = revealed
    }

    Item {
        id: body
        objectName: "cardBody"
        anchors.fill: parent
        opacity: card.shown ? 1 : 0
        scale: Theme.feedback.cardScale(card.shown, Theme.reduceMotion)
        transform: Translate {
            id: lift
            y: Theme.feedback.cardOffset(card.shown, Theme.reduceMotion)
            Behavior on y { CardStep { pause: card.pause; runTime: card.runTime; animation: card.animation } }
        }
        Behavior on opacity { CardStep { pause: card.pause; runTime: card.runTime; animation: card.animation } }
        Behavior on scale { CardStep { pause: card.pause; runTime: card.runTime; animation: card.animation } }

        Rectangle {
            anchors.fill: parent
            visible: !Theme.reduceTransparency
            radius: card.radius
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.palette.cardSheen }
                GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0) }
            }
        }
        StyledRect {
            objectName: "cardFill"
            anchors.fill: parent
            radius: card.radius
            fill: card.tint.a > 0 ? Theme.palette.diagonal(card.tint, card.fillColor)
                                  : Theme.palette.flatStyle(card.fillColor)
        }
        Item {
            id: holder
            anchors.fill: parent
        }
        StyledRect {
            anchors.fill: parent
            radius: card.radius
            stroke: Theme.palette.vertical(Theme.palette.cardRimTop, Theme.palette.cardRimBottom)
            strokeWidth: 0.5
        }
    }
}
