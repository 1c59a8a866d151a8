import QtQuick
import Skerrow.Design

// One row: the key, the caption over the code, and the copy and dismiss buttons, on a card. Plain values only.
Rectangle {
    id: root

    property string code
    property bool copied: false
    signal copy()
    signal dismiss()

    implicitHeight: row.implicitHeight + 16
    radius: 10
    color: Theme.palette.card

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Código de verificação") + " " + code

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        SymbolIcon {
            id: key
            anchors.verticalCenter: parent.verticalCenter
            name: "key.fill"
            color: Theme.palette.accent
            pointSize: Theme.font.iconM.pointSize
            Accessible.ignored: true
        }

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            width: Math.max(0, row.width - key.width - copyButton.width - dismissButton.width - 8 - 3 * row.spacing)

            Text {
                width: parent.width
                text: qsTr("Código de verificação")
                font: Theme.font.caption
                color: Theme.palette.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                objectName: "codeText"
                width: parent.width
                text: root.code
                // The theme's face draws every digit the same width.
                font: Theme.font.titleL
                color: Theme.palette.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        Item { width: 8; height: 1 }

        IslandButton {
            id: copyButton
            objectName: "copyButton"
            anchors.verticalCenter: parent.verticalCenter
            height: 28
            readonly property string label: root.copied ? qsTr("Copiado") : qsTr("Copiar")
            Accessible.name: label
            onClicked: root.copy()
            contentItem: Row {
                spacing: 4
                leftPadding: 12
                rightPadding: 12
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.copied ? "checkmark" : "doc.on.doc"
                    color: Theme.palette.onAccent
                    pointSize: Theme.font.micro.pointSize
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: copyButton.label
                    font: Theme.font.headlineL
                    color: Theme.palette.onAccent
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
            background: Rectangle {
                radius: height / 2
                color: Theme.palette.accent
            }
        }

        IslandButton {
            id: dismissButton
            objectName: "dismissButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            Accessible.name: qsTr("Dispensar")
            onClicked: root.dismiss()
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "xmark"
                    color: Theme.palette.text2
                    pointSize: Theme.font.caption.pointSize
                }
            }
            background: Item {}
            IslandHelp { text: "Dispensar" }
        }
    }
}
