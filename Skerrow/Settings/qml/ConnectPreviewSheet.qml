import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Skerrow.Design

// The exact text a connection writes, shown before anything is written. Escape cancels, Return connects.
Popup {
    id: sheet

    property string title
    property string note
    property string preview
    // Claude Code's sheet connects even with an empty text.
    property bool connectAlwaysEnabled: false
    property string connectTitle: qsTr("Conectar")

    signal connectRequested()

    modal: true
    focus: true
    anchors.centerIn: T.Overlay.overlay
    width: 520
    padding: 20
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        radius: 12
        color: Theme.window.group
        border.color: Theme.window.sheetBorder
    }

    Column {
        width: sheet.availableWidth
        spacing: 12

        Text {
            objectName: "sheetTitle"
            width: parent.width
            text: sheet.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font.headline
            color: Theme.window.text
        }
        Text {
            width: parent.width
            text: sheet.note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font.caption
            color: Theme.window.text2
        }
        Rectangle {
            width: parent.width
            height: 260 + 16
            radius: 22
            color: Theme.window.tileOn
            ScrollView {
                id: scroller
                anchors.fill: parent
                anchors.margins: 8
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                // A long line scrolls sideways, its bar in sight: broken inside a path or a key it would read as
                // another text.
                ScrollBar.horizontal.policy: previewText.implicitWidth > scroller.availableWidth ? ScrollBar.AlwaysOn
                                                                                               : ScrollBar.AlwaysOff
                TextArea {
                    id: previewText
                    objectName: "previewText"
                    // The bars lie over the text's edges: its ends scroll out from under them.
                    rightPadding: scroller.ScrollBar.vertical.width + 6
                    bottomPadding: scroller.ScrollBar.horizontal.visible ? scroller.ScrollBar.horizontal.height + 6
                                                                        : 6
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.NoWrap
                    textFormat: TextEdit.PlainText
                    text: sheet.preview
                    font: Theme.font.mono
                    color: Theme.window.text
                    background: null
                }
            }
        }
        Item {
            width: parent.width
            height: connect.implicitHeight
            Row {
                anchors.right: parent.right
                spacing: 8
                SettingsButton {
                    objectName: "sheetCancel"
                    text: qsTr("Cancelar")
                    onClicked: sheet.close()
                }
                SettingsButton {
                    id: connect
                    objectName: "sheetConnect"
                    text: sheet.connectTitle
                    enabled: sheet.connectAlwaysEnabled || sheet.preview.length > 0
                    onClicked: {
                        sheet.close()
                        sheet.connectRequested()
                    }
                }
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened && connect.enabled
        onActivated: connect.clicked()
    }
}
