import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The "Abas" page: the island's tabs in their order, each with its switch, and the tab the island opens on.
SettingsForm {
    id: page

    property TabsPaneModel pane: null
    property SettingsPreferences preferences: null

    PreferenceValue {
        id: openTab
        store: page.preferences
        key: PreferenceKeys.openTabPreference
        choices: page.pane ? page.pane.openChoices : []
    }

    SettingsGroup {
        width: parent.width
        header: qsTr("Abas")
        footer: qsTr("Escolha o que aparece na ilha e a ordem. Arraste para reordenar.")

        ListView {
            id: tabs
            objectName: "tabRows"
            width: parent.width
            height: Math.max(230, contentHeight)
            interactive: false
            model: page.pane ? page.pane.rows : []

            // The rows act on the page's model, which lives outside them.
            // qmllint disable unqualified
            delegate: Item {
                id: row

                required property var modelData
                required property int index

                objectName: "tab-" + modelData.tab
                width: ListView.view.width
                height: 48
                opacity: modelData.unavailable ? 0.5 : 1
                z: grip.pressed ? 1 : 0
                // The row follows the pointer while it is dragged by its grip.
                transform: Translate { y: grip.pressed ? grip.offset : 0 }

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    visible: grip.pressed
                    color: Theme.window.selection
                }

                Row {
                    id: line
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    spacing: 12

                    Item {
                        width: 22
                        height: 22
                        anchors.verticalCenter: parent.verticalCenter
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: row.modelData.symbol
                            color: Theme.window.text2
                            pointSize: 15
                        }
                    }
                    SettingsLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        width: line.width - 22 - tabSwitch.width - 2 * line.spacing - handle.width - 12
                        title: row.modelData.title
                        help: row.modelData.help
                    }
                    SettingsSwitch {
                        id: tabSwitch
                        objectName: "switch-" + row.modelData.tab
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.title
                        checked: row.modelData.on
                        enabled: row.modelData.switchEnabled
                        onToggled: { if (page.pane) page.pane.setVisible(row.modelData.tab, checked) }
                    }
                    Text {
                        id: handle
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u2261"
                        font.pixelSize: 18
                        color: Theme.window.text3
                        Accessible.ignored: true
                    }
                }

                // The row moves by dragging: dropped over another row, it goes to that row's place.
                MouseArea {
                    id: grip
                    anchors.right: parent.right
                    width: 32
                    height: parent.height
                    cursorShape: Qt.OpenHandCursor
                    preventStealing: true
                    // In the list's own coordinates: the row itself moves under the pointer.
                    property real pressY: 0
                    property real offset: 0
                    function listY(mouse) { return mapToItem(row.ListView.view.contentItem, mouse.x, mouse.y).y }
                    onPressed: mouse => {
                        pressY = listY(mouse)
                        offset = 0
                    }
                    onPositionChanged: mouse => offset = listY(mouse) - pressY
                    onReleased: mouse => {
                        const target = Math.max(0, Math.min(row.ListView.view.count - 1,
                                                Math.floor(listY(mouse) / row.height)))
                        offset = 0
                        if (target === row.index || !page.pane) return
                        page.pane.move(row.index, target > row.index ? target + 1 : target)
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.window.separator
                    visible: row.index < row.ListView.view.count - 1
                }
            }
            // qmllint enable unqualified
        }
    }

    SettingsGroup {
        width: parent.width
        header: qsTr("Ao abrir")

        SettingsRow {
            width: parent.width
            title: qsTr("Ao abrir a ilha")
            SettingsPicker {
                objectName: "openTab"
                model: page.pane ? page.pane.openTitles : []
                currentIndex: openTab.index
                onActivated: index => openTab.choose(index)
            }
        }
    }
}
