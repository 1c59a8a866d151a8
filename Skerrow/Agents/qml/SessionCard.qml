import QtQuick
import Skerrow.Design

// One session in the card strip of the Sessions tab. The plain card shows the state as a coloured bar; in the
// vice look the wheel card has a fixed height, taller while selected. A click picks the session as the message
// target (a session of this machine), or jumps to its terminal when it cannot be picked.
Item {
    id: root

    // The session's row values (see SessionListModel).
    property var row: ({})
    property var texts: ({})
    // Set in the vice look: the card's fixed height.
    property real wheelHeight: 0
    readonly property bool wheel: wheelHeight > 0
    readonly property bool selected: row.selected === true
    readonly property bool local: row.isLocal === true
    readonly property bool waiting: row.hasRequest === true
    readonly property color stateColor: Theme.palette[row.stateColor || "blue"]
    readonly property color bright: Theme.palette[row.wheelBright || "viceIdleBright"]
    readonly property color deep: Theme.palette[row.wheelDeep || "viceIdleDeep"]
    readonly property color accent: wheel ? bright : stateColor

    signal picked()
    signal jump()
    signal showApproval()

    implicitWidth: 200
    implicitHeight: wheel ? wheelHeight : Math.max(112, plain.implicitHeight)

    Behavior on wheelHeight {
        enabled: !Theme.reduceMotion
        SpringAnimation { spring: 4; damping: 1; epsilon: 0.5 }
    }

    Accessible.role: Accessible.Button
    Accessible.name: row.cardAccessible || ""
    Accessible.onPressAction: root.tap()

    function tap() {
        if (root.local) root.picked()
    }

    component TerminalButton: IslandButton {
        id: terminal
        property color tint: Theme.palette.text2
        property string label
        property string help
        objectName: "terminalButton"
        width: 28
        height: 28
        Accessible.name: label
        contentItem: SymbolLabel { symbol: "arrow.up.right"; tint: terminal.tint }
        IslandHelp { text: terminal.help }
    }

    component RequestButton: IslandButton {
        id: request
        property color accent
        property string label
        objectName: "showRequest"
        height: 24
        Accessible.name: label
        contentItem: CapsuleLabel {
            title: request.label
            symbol: "chevron.right"
            sidePadding: 12
            capsuleHeight: 24
            color: request.accent
        }
    }

    TapHandler {
        onTapped: root.tap()
    }

    // The plain card.
    Item {
        id: plain
        objectName: "plainCard"
        visible: !root.wheel
        anchors.fill: parent
        implicitHeight: plainColumn.implicitHeight + 4

        // The state bar is the top of the fill, so the card's corners round it too.
        Rectangle {
            id: plainFill
            objectName: "plainFill"
            readonly property color fill: root.selected ? Theme.palette.cardStrong : Theme.palette.card
            readonly property real barEnd: height > 0 ? 4 / height : 0
            anchors.fill: parent
            radius: 10
            border.width: root.selected ? 1.5 : 0
            border.color: root.stateColor
            gradient: Gradient {
                GradientStop { position: 0; color: root.stateColor }
                GradientStop { position: plainFill.barEnd; color: root.stateColor }
                GradientStop { position: plainFill.barEnd + 0.0001; color: plainFill.fill }
                GradientStop { position: 1; color: plainFill.fill }
            }
        }

        Column {
            id: plainColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 12; leftMargin: 12; rightMargin: 12 }
            spacing: 4
            Text {
                text: root.row.roleLabel || ""
                font.family: Theme.font.micro.family
                font.pixelSize: Theme.font.micro.pixelSize
                font.weight: Theme.font.micro.weight
                font.letterSpacing: 0.6
                color: root.stateColor
                textFormat: Text.PlainText
            }
            Text {
                objectName: "project"
                width: parent.width
                text: root.row.project || ""
                font: Theme.font.viceTitle
                color: Theme.palette.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Row {
                visible: root.row.unguarded === true
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exclamationmark.shield.fill"
                    pointSize: Theme.font.caption.pixelSize
                    color: Theme.palette.danger
                }
                Text {
                    text: root.texts.unguarded || ""
                    font.family: Theme.font.caption.family
                    font.pixelSize: Theme.font.caption.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.palette.danger
                    textFormat: Text.PlainText
                    IslandHelp { text: root.texts.unguardedHelp || "" }
                }
            }
            Text {
                visible: text.length > 0
                width: parent.width
                text: root.row.gitLine || ""
                font: Theme.font.caption
                color: Theme.palette.text3
                elide: Text.ElideMiddle
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                objectName: "subtitle"
                width: parent.width
                text: root.row.cardSubtitle || ""
                font: Theme.font.secondary
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Item { width: 1; height: 4 }
            Item {
                width: parent.width
                height: 28
                Text {
                    objectName: "age"
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    text: root.row.age || ""
                    font: Theme.font.caption
                    color: Theme.palette.text3
                    textFormat: Text.PlainText
                }
                Row {
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    spacing: 8
                    RequestButton {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.waiting
                        accent: root.accent
                        label: root.texts.showRequest || ""
                        onClicked: root.showApproval()
                    }
                    TerminalButton {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.local
                        label: root.texts.openTerminal || ""
                        help: root.texts.terminalHelp || ""
                        onClicked: root.jump()
                    }
                }
            }
        }
    }

    // The wheel card of the vice look.
    Item {
        id: wheelCard
        objectName: "wheelCard"
        visible: root.wheel
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            radius: 22
            color: Qt.rgba(Theme.palette.viceScrim.r, Theme.palette.viceScrim.g, Theme.palette.viceScrim.b, 0.4)
        }
        Rectangle {
            objectName: "wheelFill"
            anchors.fill: parent
            radius: 22
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: root.deep }
            }
            border.width: root.selected ? 2 : 0
            border.color: root.bright
        }

        Column {
            anchors { fill: parent; margins: 12 }
            spacing: 4
            Item {
                width: parent.width
                height: roleText.implicitHeight
                Row {
                    spacing: 4
                    Text {
                        id: roleText
                        text: root.row.roleLabel || ""
                        font.family: Theme.font.micro.family
                        font.pixelSize: Theme.font.micro.pixelSize
                        font.bold: true
                        font.letterSpacing: 0.8
                        color: root.bright
                        textFormat: Text.PlainText
                    }
                    SymbolIcon {
                        visible: root.row.unguarded === true
                        anchors.verticalCenter: parent.verticalCenter
                        name: "exclamationmark.shield.fill"
                        pointSize: Theme.font.micro.pixelSize
                        color: Theme.palette.danger
                        IslandHelp { text: root.texts.unguardedHelp || "" }
                    }
                }
                Row {
                    objectName: "stars"
                    visible: root.selected
                    anchors.right: parent.right
                    spacing: 1
                    Accessible.ignored: true
                    Repeater {
                        model: 3
                        SymbolIcon { name: "star.fill"; pointSize: 7; color: Theme.palette.viceStar }
                    }
                }
            }
            Text {
                objectName: "wheelProject"
                width: parent.width
                text: root.row.wheelProject || ""
                font.pixelSize: root.selected ? 28 : 22
                font.weight: Font.Black
                font.italic: true
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: root.selected ? 14 : 11
                color: Theme.palette.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                visible: text.length > 0
                width: parent.width
                text: root.row.gitLine || ""
                font: Theme.font.caption
                color: Theme.palette.text2
                elide: Text.ElideMiddle
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                objectName: "wheelDetail"
                width: parent.width
                text: root.row.wheelDetail || ""
                font: Theme.font.secondary
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        Item {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
            height: 28
            RequestButton {
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                visible: root.waiting
                accent: root.accent
                label: root.texts.showRequest || ""
                onClicked: root.showApproval()
            }
            TerminalButton {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: root.local
                tint: Theme.palette.text
                label: root.texts.openTerminal || ""
                help: root.texts.terminalHelp || ""
                onClicked: root.jump()
            }
        }
    }
}
