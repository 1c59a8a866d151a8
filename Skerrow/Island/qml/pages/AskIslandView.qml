import QtQuick
import Skerrow.Design
import Skerrow.Island

// The ask panel over the open island: a calculation or a conversion is answered while it is typed; with an
// on-device model a question goes to it on Return and its answer streams in. Without one the panel only
// calculates.
Rectangle {
    id: panel

    // The island model, which carries the ask service.
    property IslandSurface model: null
    // A preview's island carries none.
    readonly property var service: (model && model.askPanel) || null
    readonly property bool assistant: service ? service.assistant : false
    // The model runs on this computer; else on a server elsewhere the user agreed to.
    readonly property bool modelHere: service ? service.modelHere : true
    readonly property string phase: service ? service.phase : "empty"
    readonly property bool inFlight: phase === "loading" || phase === "streaming"
    readonly property var quick: service ? service.quick : null
    readonly property bool quickShown: quick !== null && quick !== undefined && !inFlight
    readonly property bool quickAnswered: quickShown && quick.display !== undefined
    // The copied text a question would carry, as it was at the last refresh.
    property var clipboardContext: null

    signal close()

    implicitWidth: 380
    implicitHeight: 236
    radius: 22
    color: Theme.palette.surface
    border.width: 1
    border.color: Theme.palette.border

    function refreshClipboard() {
        clipboardContext = service ? service.clipboardContext() : null
    }
    function submit() {
        refreshClipboard()
        if (service) service.ask()
    }
    function contextLabel() {
        if (!service || !service.useClipboard) return qsTr("Usar o texto copiado")
        if (!clipboardContext) return qsTr("Área de transferência sem texto")
        if (clipboardContext.cut) return qsTr("Usando o começo do texto copiado (%1 caracteres)").arg(2000)
        return qsTr("Usando o texto copiado (%1 caracteres)").arg(clipboardContext.count)
    }

    onVisibleChanged: if (visible) refreshClipboard()
    Component.onCompleted: refreshClipboard()
    Connections {
        target: panel.service
        ignoreUnknownSignals: true
        function onUseClipboardChanged() { panel.refreshClipboard() }
    }

    component Chip: IslandButton {
        id: chip
        property string title
        property string symbol
        property bool primary: false
        // A click leaves the keyboard with the question field.
        focusPolicy: Qt.TabFocus
        objectName: "chip_" + title
        Accessible.name: title
        opacity: enabled ? 1 : 0.4
        contentItem: Rectangle {
            implicitWidth: childrenRect.width + 24
            implicitHeight: 28
            radius: height / 2
            color: chip.primary ? Theme.palette.cardStrong : "transparent"
            Row {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: chip.symbol
                    pointSize: Theme.font.caption.pixelSize
                    color: chip.primary ? Theme.palette.text : Theme.palette.text2
                    Accessible.ignored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.title
                    font: chip.primary ? Theme.font.headline : Theme.font.caption
                    color: chip.primary ? Theme.palette.text : Theme.palette.text2
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                }
            }
        }
    }

    component Warning: SymbolIcon {
        name: "exclamationmark.triangle"
        pointSize: Theme.font.iconS.pixelSize
        color: Theme.palette.warning
        Accessible.ignored: true
    }

    Column {
        id: stack
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        // Header.
        Item {
            width: stack.width
            height: 28
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SymbolIcon {
                    objectName: "askIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: panel.assistant ? "sparkles" : "plus.forwardslash.minus"
                    pointSize: Theme.font.iconS.pixelSize
                    color: Theme.palette.accent
                    Accessible.ignored: true
                }
                Text {
                    objectName: "askTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.assistant ? qsTr("Pergunte à ilha") : qsTr("Calculadora")
                    font: Theme.font.headline
                    color: Theme.palette.text
                    textFormat: Text.PlainText
                }
            }
            IslandButton {
                objectName: "askClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("Fechar")
                onClicked: panel.close()
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "xmark"
                        pointSize: Theme.font.iconS.pixelSize
                        color: Theme.palette.text3
                    }
                }
                IslandHelp { text: qsTr("Fechar") }
            }
        }

        // Question row.
        Rectangle {
            width: stack.width
            height: 34
            radius: 12
            color: Theme.palette.card
            Row {
                id: questionRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: panel.assistant ? 4 : 12
                spacing: 8
                Item {
                    objectName: "askQuestion"
                    anchors.verticalCenter: parent.verticalCenter
                    width: questionRow.width - (send.visible ? send.width + questionRow.spacing : 0)
                    height: 20
                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: question.text.length === 0
                        text: panel.assistant ? qsTr("Pergunte algo curto") : qsTr("Digite uma conta ou conversão")
                        color: Theme.palette.text3
                        font: Theme.font.body
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    TextInput {
                        id: question
                        objectName: "askInput"
                        anchors.fill: parent
                        verticalAlignment: TextInput.AlignVCenter
                        color: Theme.palette.text
                        selectionColor: Theme.palette.accent
                        font: Theme.font.body
                        clip: true
                        selectByMouse: true
                        text: panel.service ? panel.service.question : ""
                        onTextEdited: if (panel.service) panel.service.question = text
                        Keys.onReturnPressed: event => { event.accepted = true; panel.submit() }
                        Keys.onEnterPressed: event => { event.accepted = true; panel.submit() }
                        Keys.onEscapePressed: event => { event.accepted = true; panel.close() }
                    }
                    // The field takes the focus only when clicked, after asking the island for the keyboard.
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.IBeamCursor
                        onPressed: mouse => {
                            if (panel.model) panel.model.requestKeyboard(true)
                            question.forceActiveFocus()
                            question.cursorPosition = question.positionAt(mouse.x, mouse.y)
                            mouse.accepted = false
                        }
                    }
                }
                IslandButton {
                    id: send
                    objectName: "askSend"
                    visible: panel.assistant
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    enabled: panel.service ? panel.service.canAsk : false
                    focusPolicy: Qt.TabFocus
                    Accessible.name: qsTr("Perguntar")
                    onClicked: panel.submit()
                    contentItem: Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "arrow.up.circle.fill"
                            pointSize: Theme.font.iconL.pixelSize
                            color: send.enabled ? Theme.palette.accent : Theme.palette.text3
                        }
                    }
                    IslandHelp { text: qsTr("Perguntar") }
                }
            }
        }

        // Answer area.
        Item {
            id: answerArea
            width: stack.width
            height: stack.height - y - footer.height - stack.spacing

            // The local answer, or why it has none.
            Rectangle {
                objectName: "quickCard"
                visible: panel.quickShown
                width: parent.width
                height: quickColumn.implicitHeight + 24
                radius: 12
                color: Theme.palette.card
                Accessible.role: Accessible.StaticText
                Accessible.name: quickKind.text + " " + (panel.quickAnswered ? quickValue.text : quickFailure.text)
                Column {
                    id: quickColumn
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 4
                    Text {
                        id: quickKind
                        objectName: "quickKind"
                        text: panel.quick && panel.quick.kind === "conversion" ? qsTr("Conversão") : qsTr("Conta")
                        font: Theme.font.caption
                        color: Theme.palette.text3
                        textFormat: Text.PlainText
                    }
                    // A long result scrolls sideways rather than wrapping.
                    Flickable {
                        visible: panel.quickAnswered
                        width: quickColumn.width
                        height: quickValue.implicitHeight
                        contentWidth: quickValue.implicitWidth
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        TextEdit {
                            id: quickValue
                            objectName: "quickValue"
                            text: panel.quickAnswered ? panel.quick.display : ""
                            readOnly: true
                            selectByMouse: true
                            font: Theme.font.titleL
                            color: Theme.palette.text
                            textFormat: TextEdit.PlainText
                        }
                    }
                    Row {
                        visible: !panel.quickAnswered
                        spacing: 8
                        Warning { anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            id: quickFailure
                            objectName: "quickFailure"
                            anchors.verticalCenter: parent.verticalCenter
                            text: panel.quick && panel.quick.failure !== undefined ? panel.quick.failure : ""
                            font: Theme.font.body
                            color: Theme.palette.text
                            textFormat: Text.PlainText
                        }
                    }
                }
            }

            Text {
                objectName: "askHint"
                visible: !panel.quickShown && panel.phase === "empty"
                width: parent.width
                text: panel.assistant
                      ? (panel.modelHere
                         ? qsTr("Responde no seu computador, sem rede e sem pesquisar na web. Escreva a pergunta e aperte Return.")
                         : qsTr("Responde pelo servidor de modelos, em outra máquina, sem pesquisar na web. Escreva a pergunta e aperte Return."))
                      : qsTr("Digite uma conta ou uma conversão, como 12*(3+4) ou 10 km em mi. Calcula no seu computador, sem rede.")
                font: Theme.font.secondary
                color: Theme.palette.text2
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }

            Row {
                objectName: "askLoading"
                visible: !panel.quickShown && panel.phase === "loading"
                spacing: 8
                Rectangle {
                    id: spinner
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    radius: 7
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.palette.text3
                    Rectangle { x: 5; y: -1; width: 4; height: 4; radius: 2; color: Theme.palette.text }
                    // Turns only while it shows.
                    RotationAnimator on rotation {
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                        running: spinner.visible && panel.visible
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.modelHere ? qsTr("Pensando no seu computador…") : qsTr("Pensando no servidor de modelos…")
                    font: Theme.font.caption
                    color: Theme.palette.text3
                    textFormat: Text.PlainText
                }
            }

            Flickable {
                objectName: "askAnswer"
                visible: !panel.quickShown && (panel.phase === "streaming" || panel.phase === "answer")
                anchors.fill: parent
                contentHeight: answerText.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Accessible.name: qsTr("Resposta")
                TextEdit {
                    id: answerText
                    width: answerArea.width
                    text: panel.service ? panel.service.answer : ""
                    readOnly: true
                    selectByMouse: true
                    font: Theme.font.body
                    color: Theme.palette.text
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                }
            }

            Row {
                objectName: "askFailed"
                visible: !panel.quickShown && panel.phase === "failed"
                width: parent.width
                spacing: 8
                Warning {}
                Column {
                    width: parent.width - 24
                    spacing: 2
                    Text {
                        objectName: "askFailure"
                        width: parent.width
                        text: panel.service ? panel.service.failure : ""
                        font: Theme.font.secondary
                        color: Theme.palette.text
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                    Text {
                        text: qsTr("Reescreva a pergunta e tente de novo.")
                        font: Theme.font.micro
                        color: Theme.palette.text3
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        // Footer.
        Item {
            id: footer
            width: stack.width
            height: 28
            IslandButton {
                id: clipboardSwitch
                objectName: "askClipboard"
                visible: panel.assistant
                anchors.verticalCenter: parent.verticalCenter
                checkable: true
                checked: panel.service ? panel.service.useClipboard : false
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.CheckBox
                Accessible.name: panel.contextLabel()
                onToggled: if (panel.service) panel.service.useClipboard = checked
                contentItem: Row {
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 14
                        radius: 7
                        color: clipboardSwitch.checked ? Theme.palette.accent : Theme.palette.cardStrong
                        Rectangle {
                            x: clipboardSwitch.checked ? parent.width - width - 2 : 2
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 10
                            radius: 5
                            color: Theme.palette.text
                        }
                    }
                    Text {
                        objectName: "askContextLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: panel.contextLabel()
                        font: Theme.font.caption
                        color: clipboardSwitch.checked ? Theme.palette.text : Theme.palette.text3
                        textFormat: Text.PlainText
                    }
                }
                IslandHelp { text: qsTr("Só lê a área de transferência quando você pergunta, e nunca guarda.") }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Chip {
                    title: qsTr("Copiar")
                    symbol: "doc.on.doc"
                    primary: true
                    enabled: panel.service ? panel.service.canCopy : false
                    onClicked: panel.service.copy()
                }
                Chip {
                    title: qsTr("Limpar")
                    symbol: "xmark.circle"
                    enabled: panel.service ? panel.service.canClear : false
                    onClicked: panel.service.clear()
                }
            }
        }
    }
}
