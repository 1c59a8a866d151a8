import QtQuick
import Skerrow.Design
import Skerrow.Clipboard

// The preview pane of the selected item: the kind, its content, "Copiar", and its buttons; while a text action
// runs or shows its answer or failure, the assist panel in their place.
Item {
    id: pane

    property ClipPreviewModel model: null
    readonly property string kind: model ? model.kind : ""

    Column {
        id: normal
        objectName: "previewNormal"
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        visible: pane.model !== null && pane.model.assistPhase === "idle"

        Text {
            id: kindWord
            objectName: "previewKind"
            text: pane.model ? pane.model.kindName : ""
            font: Theme.font.caption
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }

        Item {
            id: contentArea
            width: parent.width
            height: Math.max(0, parent.height - kindWord.height - copyPill.height - actions.height - 3 * parent.spacing)
            clip: true

            Flickable {
                objectName: "previewText"
                anchors.fill: parent
                visible: pane.kind === "text"
                contentHeight: body.height
                boundsBehavior: Flickable.StopAtBounds
                Text {
                    id: body
                    width: parent.width
                    text: pane.kind === "text" ? pane.model.text : ""
                    font: Theme.font.bodyL
                    color: Theme.palette.text
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }

            Column {
                visible: pane.kind === "url"
                width: parent.width
                spacing: 8
                Text {
                    objectName: "previewLinkTitle"
                    width: parent.width
                    text: pane.kind === "url" ? pane.model.title : ""
                    font: Theme.font.titleL
                    color: Theme.palette.text
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                Text {
                    width: parent.width
                    text: pane.kind === "url" ? pane.model.text : ""
                    font: Theme.font.body
                    color: Theme.palette.text2
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
            }

            Column {
                visible: pane.kind === "color"
                width: parent.width
                spacing: 12
                Rectangle {
                    objectName: "previewSwatch"
                    width: parent.width
                    height: 64
                    radius: 12
                    color: pane.model && pane.model.swatchValid ? pane.model.swatch : Theme.palette.cardStrong
                    border.width: 1
                    border.color: Theme.palette.border
                    Accessible.ignored: true
                }
                Text {
                    objectName: "previewColorTitle"
                    text: pane.kind === "color" ? pane.model.title : ""
                    font: Theme.font.titleL
                    color: Theme.palette.text
                    textFormat: Text.PlainText
                }
            }

            Image {
                objectName: "previewImage"
                anchors.fill: parent
                visible: pane.kind === "image"
                source: pane.kind === "image" ? pane.model.imageSource : ""
                // Decoded at the size it is shown, never whole.
                sourceSize.width: Math.max(1, width)
                sourceSize.height: Math.max(1, height)
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                cache: false
                Accessible.name: qsTr("Imagem copiada")
            }

            Column {
                visible: pane.kind === "file"
                width: parent.width
                spacing: 8
                Repeater {
                    model: pane.kind === "file" ? pane.model.files : []
                    delegate: Row {
                        id: fileRow
                        required property var modelData
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            name: "doc"
                            color: Theme.palette.text
                        }
                        Text {
                            objectName: "previewFile"
                            anchors.verticalCenter: parent.verticalCenter
                            width: fileRow.parent.width - 32
                            text: fileRow.modelData.name
                            font: Theme.font.bodyL
                            color: Theme.palette.text
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }

        PillButton {
            id: copyPill
            objectName: "previewCopy"
            width: parent.width
            primary: true
            title: pane.model && pane.model.copied ? qsTr("Copiado") : qsTr("Copiar")
            symbol: "doc.on.doc"
            onClicked: pane.model.copy()
        }

        // One row when the text actions and the item's buttons fit side by side, else the actions above.
        Grid {
            id: actions
            objectName: "previewActions"
            width: parent.width
            columns: assistRow.implicitWidth + 16 + itemRow.implicitWidth <= width ? 2 : 1
            columnSpacing: 16
            rowSpacing: 8
            Row {
                id: assistRow
                spacing: 16
                Repeater {
                    model: pane.model ? pane.model.assistActions : []
                    delegate: QuietButton {
                        id: assistButton
                        required property var modelData
                        title: modelData.title
                        symbol: modelData.symbol
                        available: modelData.enabled
                        hint: modelData.hint
                        onClicked: if (assistButton.available) pane.model.runAssist(assistButton.modelData.action) // qmllint disable unqualified
                    }
                }
            }
            Row {
                id: itemRow
                spacing: 16
                QuietButton {
                    objectName: "previewOpen"
                    visible: pane.model !== null && pane.model.canOpen
                    title: qsTr("Abrir")
                    symbol: "arrow.up.forward.square"
                    onClicked: pane.model.open()
                }
                QuietButton {
                    objectName: "previewPin"
                    title: pane.model && pane.model.favorite ? qsTr("Fixado") : qsTr("Fixar")
                    symbol: pane.model && pane.model.favorite ? "pin.slash" : "pin"
                    onClicked: pane.model.togglePin()
                }
            }
        }
    }

    ClipAssistPanel {
        anchors.fill: parent
        anchors.margins: 16
        visible: pane.model !== null && pane.model.assistPhase !== "idle"
        model: pane.model
    }
}
