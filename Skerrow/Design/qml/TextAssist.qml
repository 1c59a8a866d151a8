import QtQuick
import Skerrow.Design

// The text actions of a text field: a small button beside the field ("trailing") or in its top-right corner
// ("corner"), and the panel it opens over the field, hanging from its bottom-right corner ("up"), its top-right
// corner ("down") or filling it ("fill"). The field's text changes only through `replaced`. Without an on-device
// model there is no button and nothing of this shows.
Item {
    id: assist

    // The field served; the panel is laid over it.
    property Item field: null
    property string text
    // "field" or "script".
    property string actions: "field"
    property string placement: "trailing"
    property string grow: "down"
    property bool compact: false
    property OnDeviceAssistant assistant: IslandEnvironment.assistant
    readonly property TextAssistField menu: menuModel
    readonly property bool supported: menuModel.supported
    readonly property bool shown: menuModel.shown
    // A corner panel beside the text takes this much of the field's right side.
    readonly property bool reservesPanelWidth: shown && placement === "corner" && grow !== "fill"
    readonly property real reservedWidth: 228

    signal replaced(string text)

    objectName: "textAssist"
    visible: supported
    implicitWidth: supported ? (placement === "corner" ? 24 : 20) : 0
    implicitHeight: implicitWidth
    z: shown ? 1 : 0

    onVisibleChanged: if (!visible) menuModel.reset()
    Component.onDestruction: menuModel.reset()

    TextAssistField {
        id: menuModel
        assistant: assist.assistant
        text: assist.text
        actions: assist.actions
        onReplaced: (text) => assist.replaced(text)
    }

    IslandButton {
        id: sparkle
        objectName: "textAssistButton"
        anchors.fill: parent
        Accessible.name: menuModel.buttonHelp
        contentItem: Item {
            implicitWidth: assist.implicitWidth
            implicitHeight: assist.implicitHeight
            SymbolIcon {
                anchors.centerIn: parent
                name: "sparkles"
                pointSize: Theme.font.iconS.pixelSize
                color: assist.shown ? Theme.palette.accent : Theme.palette.text3
            }
        }
        onClicked: menuModel.toggle()
        IslandHelp { text: menuModel.buttonHelp }
    }

    component Header: Text {
        font.family: Theme.font.micro.family
        font.pixelSize: Theme.font.micro.pixelSize
        font.weight: Theme.font.micro.weight
        font.letterSpacing: 0.6
        font.capitalization: Font.AllUppercase
        color: Theme.palette.text3
        textFormat: Text.PlainText
    }

    component Chip: IslandButton {
        id: chip
        property string title
        property string symbol
        property bool primary: false
        property bool compact: false
        readonly property color ink: primary ? Theme.palette.islandBg : Theme.palette.text
        Accessible.name: title
        implicitHeight: compact ? 24 : 30
        contentItem: Item {
            implicitWidth: chip.width
            implicitHeight: chip.implicitHeight
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: chip.primary ? Theme.palette.text : Theme.palette.cardStrong
            }
            Row {
                anchors.centerIn: parent
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: chip.symbol
                    pointSize: Theme.font.headline.pixelSize
                    color: chip.ink
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !chip.compact
                    width: Math.min(implicitWidth, chip.width - 28)
                    text: chip.title
                    font: Theme.font.headline
                    color: chip.ink
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.floor(Theme.font.headline.pixelSize * 0.8)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
        }
        IslandHelp { text: chip.title }
    }

    Rectangle {
        id: panel
        objectName: "textAssistPanel"
        readonly property bool fills: assist.grow === "fill"
        readonly property real padding: assist.compact ? 8 : 12

        parent: assist.field ? assist.field : assist
        visible: assist.shown || opacity > 0
        opacity: assist.shown ? 1 : 0
        z: 10
        x: fills ? 0 : parent.width - width
        y: fills || assist.grow === "down" ? 0 : parent.height - height
        width: fills ? parent.width
               : assist.placement === "corner" ? 220 : Math.max(210, Math.min(260, parent.width))
        height: fills ? parent.height : content.implicitHeight + 2 * padding
        radius: fills ? 22 : 12
        color: Theme.palette.surface
        border.width: 1
        border.color: Theme.palette.border

        Behavior on opacity {
            NumberAnimation { duration: (Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fast).duration }
        }

        // Clicks on the panel stay in it.
        MouseArea { anchors.fill: parent }

        Column {
            id: content
            x: panel.padding
            y: panel.padding
            width: panel.width - 2 * panel.padding
            spacing: menuModel.phase === "idle" ? 4 : 8

            // The menu.
            Header {
                visible: menuModel.phase === "idle" && !assist.compact
                text: menuModel.header
            }
            Repeater {
                model: menuModel.phase === "idle" ? menuModel.rows : []
                delegate: IslandRowButton {
                    id: row
                    required property var modelData
                    readonly property bool compact: assist.compact // qmllint disable unqualified
                    objectName: "textAssistRow_" + row.modelData.raw
                    width: content.width // qmllint disable unqualified
                    height: compact ? 20 : 28
                    enabled: row.modelData.enabled
                    opacity: enabled ? 1 : 0.4
                    leftPadding: 4
                    rightPadding: 4
                    Accessible.name: row.modelData.title
                    contentItem: Row {
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.compact ? 16 : 20
                            name: row.modelData.symbol
                            pointSize: Theme.font.menuIcon.pixelSize
                            color: Theme.palette.text2
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.title
                            font: row.compact ? Theme.font.secondary : Theme.font.body
                            color: Theme.palette.text
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }
                    onClicked: menuModel.run(row.modelData.raw) // qmllint disable unqualified
                    IslandHelp { text: row.modelData.hint }
                }
            }
            Text {
                objectName: "textAssistHint"
                visible: menuModel.phase === "idle" && text !== ""
                width: content.width
                text: menuModel.hint
                font: Theme.font.micro
                color: Theme.palette.text3
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }

            // The action running, done or failed.
            Header {
                visible: (menuModel.phase === "loading" && !assist.compact) || menuModel.phase === "result"
                text: menuModel.actionTitle
            }
            Row {
                objectName: "textAssistProgress"
                visible: menuModel.phase === "loading"
                height: assist.compact ? implicitHeight : Math.max(40, implicitHeight)
                spacing: 8
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.triangle.2.circlepath"
                    pointSize: Theme.font.caption.pixelSize
                    color: Theme.palette.text3
                    RotationAnimator on rotation {
                        running: menuModel.phase === "loading" && !Theme.reduceMotion
                        from: 0
                        to: 360
                        duration: 1000
                        loops: Animation.Infinite
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: menuModel.progressText
                    font: Theme.font.caption
                    color: Theme.palette.text3
                    textFormat: Text.PlainText
                }
            }
            Flickable {
                id: resultScroll
                visible: menuModel.phase === "result"
                width: content.width
                height: panel.fills ? Math.max(0, panel.height - 2 * panel.padding - y - resultTail.height - content.spacing)
                                    : Math.min(96, resultText.implicitHeight)
                contentWidth: width
                contentHeight: resultText.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                TextEdit {
                    id: resultText
                    objectName: "textAssistResult"
                    width: resultScroll.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    text: menuModel.result
                    font: assist.compact ? Theme.font.caption : Theme.font.body
                    color: Theme.palette.text
                    selectionColor: Qt.alpha(Theme.palette.accent, 0.4)
                }
            }
            Column {
                id: resultTail
                visible: menuModel.phase === "result"
                width: content.width
                spacing: 8
                Text {
                    visible: !assist.compact
                    width: parent.width
                    text: menuModel.note
                    font: Theme.font.micro
                    color: Theme.palette.text3
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
                Row {
                    width: parent.width
                    spacing: 8
                    Chip {
                        objectName: "textAssistReplace"
                        width: (parent.width - 8) / 2
                        title: menuModel.replaceTitle
                        symbol: "arrow.triangle.swap"
                        primary: true
                        compact: assist.compact
                        onClicked: menuModel.replace()
                    }
                    Chip {
                        objectName: "textAssistCancelResult"
                        compact: assist.compact
                        width: (parent.width - 8) / 2
                        title: menuModel.cancelTitle
                        symbol: "xmark"
                        onClicked: menuModel.reset()
                    }
                }
            }
            Chip {
                objectName: "textAssistCancel"
                compact: assist.compact
                visible: menuModel.phase === "loading"
                width: content.width
                title: menuModel.cancelTitle
                symbol: "xmark"
                onClicked: menuModel.reset()
            }
            Row {
                visible: menuModel.phase === "failed"
                width: content.width
                spacing: 8
                SymbolIcon {
                    name: "exclamationmark.triangle"
                    pointSize: Theme.font.iconS.pixelSize
                    color: Theme.palette.warning
                    Accessible.ignored: true
                }
                Text {
                    objectName: "textAssistFailure"
                    width: parent.width - Theme.font.iconS.pixelSize - 8
                    text: menuModel.failure
                    font: Theme.font.secondary
                    color: Theme.palette.text
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
            Chip {
                objectName: "textAssistClose"
                compact: assist.compact
                visible: menuModel.phase === "failed"
                width: content.width
                title: menuModel.closeTitle
                symbol: "xmark"
                onClicked: menuModel.reset()
            }
        }
    }
}
