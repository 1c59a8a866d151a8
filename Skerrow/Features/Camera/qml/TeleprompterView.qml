import QtQuick
import Skerrow.Design
import Skerrow.Camera

// The teleprompter: the script editor with its bar, or the four-row reading window that scrolls the script just
// under the camera, with its controls.
Item {
    id: view

    property TeleprompterService prompter
    readonly property bool readingFace: prompter !== null && prompter.mode === "reading"
    readonly property int level: prompter ? prompter.storedLevel : 3
    readonly property int sizeRaw: prompter ? prompter.storedSize : 0
    readonly property bool large: sizeRaw === 1
    readonly property real rowHeight: large ? 46 : 36
    // The summary is worked out when the text or the speed changes, not at every redraw.
    property string summary: ""
    property bool empty: true

    // The panel takes the keyboard only when asked.
    signal keyboardRequested(bool wanted)

    objectName: "teleprompterView"

    function recompute() {
        if (!prompter || readingFace) return
        empty = prompter.blank()
        summary = prompter.summary(level)
    }
    function begin() {
        if (!prompter || empty) return
        view.keyboardRequested(true)
        prompter.start(level, sizeRaw)
    }

    onLevelChanged: recompute()
    onReadingFaceChanged: {
        if (readingFace) {
            prompter.saveNow()
            // The script's editor hides: the island's own key handling gets the reading's keys.
            view.forceActiveFocus()
        } else {
            recompute()
        }
    }
    Component.onCompleted: recompute()
    Component.onDestruction: if (prompter && !readingFace) prompter.saveNow()
    Connections {
        target: view.prompter
        function onTextChanged() {
            view.prompter.scheduleSave()
            view.recompute()
        }
        // The speed used while reading becomes the editor's.
        function onReaderChanged() {
            if (view.prompter.mode === "reading" && view.prompter.level !== view.prompter.storedLevel)
                view.prompter.storedLevel = view.prompter.level
        }
    }

    component Pill: IslandButton {
        id: pill
        property string label
        property string symbol
        property color fill: Theme.palette.surfaceHover
        property color tint: Theme.palette.text
        property font labelFont: Theme.font.secondary
        property real inset: 12
        property real labelWidth: 0
        Accessible.name: label
        contentItem: Rectangle {
            implicitWidth: pill.labelWidth + 2 * pill.inset
            implicitHeight: 28
            radius: height / 2
            color: pill.fill
            Row {
                anchors.centerIn: parent
                onImplicitWidthChanged: pill.labelWidth = implicitWidth
                Component.onCompleted: pill.labelWidth = implicitWidth
                spacing: 4
                SymbolIcon {
                    visible: pill.symbol !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: pill.symbol
                    color: pill.tint
                    pointSize: pill.labelFont.pixelSize
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pill.label
                    font: pill.labelFont
                    color: pill.tint
                    textFormat: Text.PlainText
                }
            }
        }
    }

    component Segment: IslandButton {
        id: segment
        property string title
        property string label
        property bool selected: false
        property font titleFont: Theme.font.secondary
        property real titleWidth: 0
        Accessible.name: label
        contentItem: Rectangle {
            implicitWidth: Math.max(26, segment.titleWidth + 8)
            implicitHeight: 22
            radius: height / 2
            color: segment.selected ? Theme.palette.accent : "transparent"
            Text {
                anchors.centerIn: parent
                onImplicitWidthChanged: segment.titleWidth = implicitWidth
                Component.onCompleted: segment.titleWidth = implicitWidth
                text: segment.title
                font.family: segment.titleFont.family
                font.pixelSize: segment.titleFont.pixelSize
                font.weight: segment.selected ? Font.DemiBold : Font.Normal
                color: segment.selected ? Theme.palette.onAccent : Theme.palette.text2
                textFormat: Text.PlainText
            }
        }
        IslandHelp { text: segment.label }
    }

    component Circle: IslandButton {
        id: circle
        property string symbol
        property string label
        property color fill: Theme.palette.surfaceHover
        property color tint: Theme.palette.text
        objectName: "prompter_" + symbol
        Accessible.name: label
        contentItem: Rectangle {
            implicitWidth: 34
            implicitHeight: 34
            radius: 17
            color: circle.fill
            SymbolIcon {
                anchors.centerIn: parent
                name: circle.symbol
                color: circle.tint
                pointSize: Theme.font.iconS.pixelSize
            }
        }
        IslandHelp { text: circle.label }
    }

    // The editor.
    Column {
        id: editor
        visible: !view.readingFace
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Rectangle {
            id: scriptArea
            width: parent.width
            height: parent.height - bar.height - parent.spacing
            radius: 12
            color: Theme.palette.surface
            clip: true

            Flickable {
                id: scroller
                anchors.fill: parent
                anchors.margins: 8
                // An open text action's panel takes the script's right side.
                anchors.rightMargin: 8 + (scriptAssist.reservesPanelWidth ? scriptAssist.reservedWidth : 0)
                Behavior on anchors.rightMargin {
                    NumberAnimation { duration: (Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fast).duration }
                }
                contentWidth: width
                contentHeight: script.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                TextEdit {
                    id: script
                    objectName: "prompterScript"
                    width: scroller.width
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font: Theme.font.bodyL
                    color: Theme.palette.text
                    selectByMouse: true
                    Accessible.name: qsTr("Roteiro, campo de texto")
                    text: view.prompter ? view.prompter.text : ""
                    onTextChanged: if (view.prompter && text !== view.prompter.text) view.prompter.text = text
                    onCursorRectangleChanged: {
                        if (cursorRectangle.y < scroller.contentY) scroller.contentY = cursorRectangle.y
                        else if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                            scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height
                    }
                    Keys.onPressed: event => {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                && (event.modifiers & Qt.ControlModifier)) {
                            view.begin()
                            event.accepted = true
                        }
                    }
                }
            }
            TextAssist {
                id: scriptAssist
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 4
                field: scriptArea
                text: script.text
                actions: "script"
                placement: "corner"
                grow: "down"
                onReplaced: (text) => { if (view.prompter) view.prompter.text = text }
            }
            Column {
                visible: view.prompter !== null && view.prompter.text.length === 0
                x: 12
                y: 8
                spacing: 8
                Text {
                    text: qsTr("Cole seu roteiro aqui.")
                    font: Theme.font.secondary
                    color: Theme.palette.text2
                }
                Text {
                    text: qsTr("Dica: frases curtas leem melhor.")
                    font: Theme.font.caption
                    color: Theme.palette.text3
                }
            }
            // The island takes the keyboard only when asked: a press anywhere on the script asks, focuses the
            // editor and still reaches it to place the caret.
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.IBeamCursor
                onPressed: mouse => {
                    view.keyboardRequested(true)
                    script.forceActiveFocus()
                    mouse.accepted = false
                }
            }
        }

        // The bar: the full row, then without the summary and "Tamanho", then without "Velocidade" too.
        Item {
            id: bar
            width: parent.width
            height: 28
            readonly property real speedGroup: speeds.implicitWidth + 8 + Math.max(36, speedLabel.implicitWidth)
            readonly property real fullWidth: back.implicitWidth + speedWordText.implicitWidth + 8 + speedGroup
                                              + sizeWordText.implicitWidth + 8 + sizes.implicitWidth
                                              + summaryText.implicitWidth + start.implicitWidth + 5 * 16 + 8
            readonly property real compactWidth: back.implicitWidth + speedWordText.implicitWidth + 8 + speedGroup
                                                 + sizes.implicitWidth + start.implicitWidth + 4 * 8 + 8
            readonly property bool compact: fullWidth > width
            readonly property bool speedWord: !compact || compactWidth <= width

            Row {
                id: barRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: bar.compact ? 8 : 16

                Pill {
                    id: back
                    objectName: "prompterBack"
                    label: qsTr("Voltar")
                    symbol: "chevron.left"
                    onClicked: {
                        view.prompter.close(false)
                        view.keyboardRequested(false)
                    }
                }
                Row {
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        id: speedWordText
                        visible: bar.speedWord
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Velocidade")
                        font: Theme.font.secondary
                        color: Theme.palette.text2
                    }
                    Rectangle {
                        id: speeds
                        implicitWidth: speedRow.implicitWidth + 8
                        implicitHeight: speedRow.implicitHeight + 8
                        radius: height / 2
                        color: Theme.palette.surface
                        Row {
                            id: speedRow
                            anchors.centerIn: parent
                            spacing: 2
                            // The linter of this Qt cannot follow ids into a delegate.
                            // qmllint disable unqualified
                            Repeater {
                                model: 5
                                Segment {
                                    id: speedSegment
                                    required property int index
                                    objectName: "speed_" + (speedSegment.index + 1)
                                    title: String(speedSegment.index + 1)
                                    label: qsTr("Velocidade %1 de %2").arg(speedSegment.index + 1).arg(5)
                                    selected: view.level === speedSegment.index + 1
                                    onClicked: view.prompter.storedLevel = speedSegment.index + 1
                                }
                            }
                            // qmllint enable unqualified
                        }
                    }
                    Text {
                        id: speedLabel
                        objectName: "prompterSpeedLabel"
                        width: Math.max(36, implicitWidth)
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.prompter ? view.prompter.speedLabel(view.level) : ""
                        font: Theme.font.secondary
                        color: Theme.palette.text2
                    }
                }
                Row {
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        id: sizeWordText
                        visible: !bar.compact
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Tamanho")
                        font: Theme.font.secondary
                        color: Theme.palette.text2
                    }
                    Rectangle {
                        id: sizes
                        implicitWidth: sizeRow.implicitWidth + 8
                        implicitHeight: sizeRow.implicitHeight + 8
                        radius: height / 2
                        color: Theme.palette.surface
                        Row {
                            id: sizeRow
                            anchors.centerIn: parent
                            spacing: 2
                            Segment {
                                objectName: "size_0"
                                title: "A"
                                titleFont: Theme.font.caption
                                label: qsTr("Texto normal")
                                selected: view.sizeRaw === 0
                                onClicked: view.prompter.storedSize = 0
                            }
                            Segment {
                                objectName: "size_1"
                                title: "A"
                                titleFont: Theme.font.titleL
                                label: qsTr("Texto grande")
                                selected: view.sizeRaw === 1
                                onClicked: view.prompter.storedSize = 1
                            }
                        }
                    }
                }
            }
            Text {
                id: summaryText
                objectName: "prompterSummary"
                visible: !bar.compact && !view.empty
                anchors.right: start.left
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: view.summary
                font: Theme.font.secondary
                color: Theme.palette.text3
            }
            Pill {
                id: start
                objectName: "prompterStart"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: !view.empty
                label: qsTr("Começar")
                labelFont: Theme.font.headline
                inset: 24
                fill: view.empty ? Theme.palette.surfaceHover : Theme.palette.accent
                tint: view.empty ? Theme.palette.text3 : Theme.palette.onAccent
                Accessible.name: qsTr("Começar a ler")
                onClicked: view.begin()
                IslandHelp { text: "Começar a ler (Ctrl+↩)" }
            }
        }
    }

    // Reading.
    Column {
        id: reading
        visible: view.readingFace
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 12
        spacing: 16

        Item {
            id: window
            objectName: "prompterWindow"
            width: parent.width
            height: 4 * view.rowHeight
            clip: true
            readonly property real shown: view.prompter ? (Theme.reduceMotion ? view.prompter.currentIndex
                                                                               : view.prompter.position) : 0
            readonly property int base: Math.floor(shown)
            readonly property real fraction: shown - base
            Accessible.role: Accessible.StaticText
            Accessible.name: view.prompter && view.prompter.lineCount > 0
                             ? view.prompter.line(view.prompter.currentIndex) : ""

            Column {
                id: rows
                width: parent.width
                y: -window.fraction * view.rowHeight
                Behavior on y {
                    enabled: Theme.reduceMotion
                    NumberAnimation { duration: Theme.motion.reduced.duration; easing: Theme.motion.reduced.easing }
                }
                // qmllint disable unqualified
                Repeater {
                    model: 4
                    Text {
                        id: row
                        required property int index
                        readonly property int line: window.base - 1 + row.index
                        readonly property int count: view.prompter ? view.prompter.lineCount : 0
                        objectName: "prompterRow" + row.index
                        width: rows.width
                        height: view.rowHeight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: row.line >= 0 && row.line < row.count ? view.prompter.line(row.line) : " "
                        font: view.large ? Theme.font.prompterLarge : Theme.font.prompter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.round(row.font.pixelSize * 0.7)
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        color: view.prompter && row.line === view.prompter.currentIndex ? Theme.palette.text
                                                                                     : Theme.palette.text3
                    }
                }
                // qmllint enable unqualified
            }
        }
        Text {
            objectName: "prompterEnd"
            visible: view.prompter !== null && view.prompter.finished
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Fim")
            font: Theme.font.caption
            color: Theme.palette.text3
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Circle {
                objectName: "prompterPlay"
                readonly property bool playing: view.prompter !== null && view.prompter.reading
                symbol: playing ? "pause.fill" : "play.fill"
                label: playing ? qsTr("Pausar") : qsTr("Continuar")
                fill: Theme.palette.accent
                tint: Theme.palette.onAccent
                onClicked: view.prompter.toggle()
            }
            Circle {
                symbol: "minus"
                label: qsTr("Mais devagar")
                onClicked: view.prompter.slower()
            }
            Rectangle {
                width: 34
                height: 34
                radius: 17
                color: Theme.palette.surfaceHover
                Accessible.name: qsTr("Velocidade %1").arg(badge.text)
                Text {
                    id: badge
                    objectName: "prompterBadge"
                    anchors.centerIn: parent
                    text: view.prompter ? view.prompter.speedLabel(view.prompter.level) : ""
                    font.family: Theme.font.caption.family
                    font.pixelSize: Theme.font.caption.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.palette.text2
                }
            }
            Circle {
                symbol: "plus"
                label: qsTr("Mais rápido")
                onClicked: view.prompter.faster()
            }
            Item { width: 16; height: 1 }
            Circle {
                symbol: "xmark"
                label: qsTr("Fechar o teleprompter")
                onClicked: view.prompter.close(true)
            }
        }
    }
}
