import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design
import Skerrow.Settings

// The sidebar: the search field over the sections the search leaves, in their groups.
Rectangle {
    id: sidebar

    property PreferencesViewModel settings: null

    color: Theme.window.sidebar

    TextField {
        id: search
        objectName: "search"
        x: 12
        y: 12
        width: sidebar.width - 24
        placeholderText: qsTr("Buscar")
        text: sidebar.settings ? sidebar.settings.query : ""
        font: Theme.font.body
        color: Theme.window.text
        placeholderTextColor: Theme.window.text3
        selectByMouse: true
        onTextEdited: { if (sidebar.settings) sidebar.settings.query = text }
        background: Rectangle {
            implicitHeight: 28
            radius: 7
            color: Theme.window.field
            border.color: search.activeFocus ? Theme.palette.accent : Theme.window.fieldBorder
        }
    }

    ListView {
        id: list
        objectName: "sections"
        anchors.top: search.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        width: sidebar.width
        clip: true
        model: sidebar.settings ? sidebar.settings.groups : []
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds

        // The rows act on the window's model, which lives outside them.
        // qmllint disable unqualified
        delegate: Column {
            id: group

            required property var modelData

            width: ListView.view.width

            Text {
                visible: group.modelData.heading.length > 0
                leftPadding: 20
                bottomPadding: 4
                text: group.modelData.heading
                textFormat: Text.PlainText
                font: Theme.font.captionBold
                color: Theme.window.text3
            }
            Repeater {
                model: group.modelData.sections
                delegate: ItemDelegate {
                    id: row

                    required property var modelData
                    readonly property bool selected: sidebar.settings && sidebar.settings.section === modelData.id

                    objectName: "section-" + modelData.id
                    x: 8
                    width: group.width - 16
                    height: 32
                    padding: 0
                    leftPadding: 8
                    text: modelData.title
                    Accessible.name: modelData.title
                    onClicked: { if (sidebar.settings) sidebar.settings.pick(modelData.id) }

                    contentItem: Row {
                        spacing: 8
                        SectionTile {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: row.modelData.symbol
                            tint: Theme.palette[row.modelData.tile]
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.font.body
                            color: Theme.window.text
                        }
                    }
                    background: Rectangle {
                        radius: 6
                        color: row.selected ? Theme.window.selection : (row.hovered ? Theme.window.hover : "transparent")
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
    Text {
        objectName: "nothingFound"
        anchors.top: list.top
        x: 20
        width: sidebar.width - 40
        visible: list.count === 0 && search.text.length > 0
        text: qsTr("Nada encontrado")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font.body
        color: Theme.window.text3
    }
}
