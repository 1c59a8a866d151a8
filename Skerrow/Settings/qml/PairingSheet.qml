import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Skerrow.Design

// Pairing with another Mac: this Mac shows a code, or the user picks the other Mac and types the code it
// shows. Every opening starts in the show mode with nothing picked or typed. Escape closes; Return presses the
// visible "Conectar" or "Parear".
Popup {
    id: sheet

    property var paired: null

    // View state of one presentation.
    property int mode: 0
    property string chosen: ""
    property string typed: ""
    property bool busy: false

    readonly property var found: sheet.paired ? sheet.paired.found : []
    readonly property string code: sheet.paired ? sheet.paired.pairingCode : ""
    readonly property bool waiting: sheet.paired !== null && sheet.paired.pairingOpen
    readonly property bool awaiting: sheet.paired !== null && sheet.paired.awaitingCode
    readonly property string message: sheet.paired ? sheet.paired.message : ""
    readonly property string target: sheet.chosen.length > 0 ? sheet.chosen : (sheet.found.length > 0 ? sheet.found[0].id : "")
    readonly property bool canPair: sheet.paired !== null && sheet.paired.isCodeUsable(sheet.typed)

    function dismiss() {
        if (sheet.paired) sheet.paired.cancelCode()
        sheet.visible = false
    }
    function connectChosen() {
        const id = sheet.target
        if (!sheet.found.some(mac => mac.id === id)) return
        sheet.busy = true
        sheet.typed = ""
        sheet.paired.startPairing(id)
    }
    function pressDefault() {
        if (sheet.mode !== 1 || sheet.found.length === 0) return
        if (sheet.awaiting) {
            if (sheet.canPair) sheet.paired.submitCode(sheet.typed)
        } else if (!sheet.busy) {
            sheet.connectChosen()
        }
    }

    onAboutToShow: {
        sheet.mode = 0
        sheet.chosen = ""
        sheet.typed = ""
        sheet.busy = false
    }

    Connections {
        target: sheet.paired
        ignoreUnknownSignals: true
        function onPairingFinished(success) {
            sheet.busy = false
            if (success) sheet.visible = false
        }
    }

    modal: true
    focus: true
    anchors.centerIn: T.Overlay.overlay
    width: 420
    padding: 20
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        radius: 12
        color: Theme.window.group
        border.color: Theme.window.sheetBorder
    }

    FocusScope {
        width: sheet.availableWidth
        implicitHeight: content.implicitHeight
        focus: true
        Keys.onEscapePressed: sheet.dismiss()
        Keys.onReturnPressed: sheet.pressDefault()
        Keys.onEnterPressed: sheet.pressDefault()

        Column {
            id: content
            objectName: "pairingContent"
            width: parent.width
            spacing: 12

            Text {
                width: parent.width
                text: qsTr("Parear com outro computador")
                textFormat: Text.PlainText
                font: Theme.font.headlineL
                color: Theme.window.text
            }

            SettingsSegmented {
                objectName: "pairingMode"
                Accessible.name: qsTr("Parear com outro computador")
                model: [qsTr("Mostrar um código"), qsTr("Digitar um código")]
                currentIndex: sheet.mode
                onActivated: index => sheet.mode = index
            }

            Column {
                objectName: "showCode"
                visible: sheet.mode === 0
                width: parent.width
                spacing: 12

                Text {
                    width: parent.width
                    text: qsTr("Este computador mostra um código; digite no outro computador em Preferências > Agentes > Parear outro computador > Digitar um código. Vale por 2 minutos.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font.secondary
                    color: Theme.window.text2
                }
                Rectangle {
                    objectName: "codeBox"
                    visible: sheet.code.length > 0
                    width: parent.width
                    height: codeText.implicitHeight + 24
                    radius: 22
                    color: Theme.window.tileOn
                    TextEdit {
                        id: codeText
                        objectName: "code"
                        anchors.centerIn: parent
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        text: sheet.code
                        // The theme's digits are of one width already.
                        font: Theme.font.eventTitle
                        color: Theme.window.text
                    }
                }
                Row {
                    objectName: "waitingRow"
                    visible: sheet.code.length === 0 && sheet.waiting
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    BusyIndicator {
                        running: parent.visible
                        width: 18
                        height: 18
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Esperando o outro computador conectar…")
                        textFormat: Text.PlainText
                        font: Theme.font.secondary
                        color: Theme.window.text2
                    }
                }
                SettingsButton {
                    objectName: "generateCode"
                    visible: sheet.code.length === 0 && !sheet.waiting
                    text: qsTr("Gerar código")
                    onClicked: sheet.paired.openCode()
                }
            }

            Column {
                objectName: "enterCode"
                visible: sheet.mode === 1
                width: parent.width
                spacing: 12

                Text {
                    width: parent.width
                    text: qsTr("Escolha o computador e digite o código de 6 dígitos que ele mostra.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font.secondary
                    color: Theme.window.text2
                }
                Text {
                    objectName: "noMac"
                    visible: sheet.found.length === 0
                    width: parent.width
                    text: qsTr("Nenhum outro computador com o compartilhamento ligado foi encontrado na rede.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font.secondary
                    color: Theme.window.text3
                }
                SettingsRow {
                    visible: sheet.found.length > 0
                    width: parent.width
                    title: qsTr("Computador")
                    SettingsPicker {
                        objectName: "macPicker"
                        enabled: !sheet.busy
                        model: sheet.found.map(mac => mac.name)
                        currentIndex: Math.max(0, sheet.found.findIndex(mac => mac.id === sheet.target))
                        onActivated: index => sheet.chosen = sheet.found[index].id
                    }
                }
                SettingsField {
                    objectName: "codeField"
                    visible: sheet.found.length > 0 && sheet.awaiting
                    width: parent.width
                    label: qsTr("Código")
                    text: sheet.typed
                    onEdited: text => sheet.typed = text
                    onAccepted: sheet.pressDefault()
                }
                Item {
                    visible: sheet.found.length > 0
                    width: parent.width
                    height: action.implicitHeight
                    SettingsButton {
                        id: action
                        objectName: sheet.awaiting ? "pairCode" : "connectMac"
                        anchors.right: parent.right
                        text: sheet.awaiting ? qsTr("Parear") : qsTr("Conectar")
                        enabled: sheet.awaiting ? sheet.canPair : !sheet.busy
                        onClicked: sheet.pressDefault()
                    }
                }
            }

            Text {
                objectName: "sheetMessage"
                visible: sheet.message.length > 0
                width: parent.width
                text: sheet.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font.caption
                color: Theme.palette.danger
            }

            Item {
                width: parent.width
                height: closeButton.implicitHeight
                SettingsButton {
                    id: closeButton
                    objectName: "closeSheet"
                    anchors.right: parent.right
                    text: qsTr("Fechar")
                    onClicked: sheet.dismiss()
                }
            }
        }
    }
}
