import QtQuick
import Skerrow.Design
import Skerrow.Island

// The open island's top row, as high as the closed island: the tab pill with its overflow button on the left,
// the island's own buttons on the right, the closed island's width free between them. While Home is edited the
// row shows the edit title and "Concluído" instead.
Item {
    id: strip

    property IslandSurface model: null

    readonly property string tab: model ? model.tab : "home"
    readonly property var tabs: model ? model.tabs : []
    readonly property tabStripWidths widths: model ? IslandChrome.widths(model.openSize.width,
                                                                         model.collapsedSize.width)
                                                   : IslandChrome.widths(0, 0)
    readonly property tabSplit split: IslandChrome.split(tabs, tab, widths.pillRoom)
    readonly property bool editing: model ? IslandChrome.editsHome(model.editingHome, tab) : false
    property bool rehearsing: false
    readonly property bool contentVisible: (model ? model.contentVisible : false) || rehearsing
    readonly property bool pinned: model ? model.pinned : false
    readonly property bool askOpen: model ? model.askOpen : false
    // A preview's island carries no ask service.
    readonly property var askService: (model && model.askPanel) || null
    readonly property bool answers: askService ? askService.assistant : false
    readonly property var appBadge: model ? model.appBadge : null
    readonly property var controls: model ? IslandChrome.controls(!!appBadge, tab, model.dockEdge !== "",
                                                                  model.askEnabled)
                                          : []
    readonly property chromeLook overflowLook: IslandChrome.controlLook(IslandChrome.OverflowControl, false)

    function selectTab(name) { if (model) model.selectTab(name) }

    function look(control) { return IslandChrome.controlLook(control, pinned, answers) }

    function tint(control) {
        if (control === IslandChrome.PinControl && pinned) return Theme.palette.text
        if (control === IslandChrome.AssistantControl && askOpen) return Theme.palette.accent
        return Theme.palette.text3
    }

    function run(control) {
        if (!model) return
        switch (control) {
        case IslandChrome.HomeEditControl: model.editingHome = true; break
        case IslandChrome.PinControl: model.togglePin(); break
        case IslandChrome.BackToNotchControl: model.backToNotch(); break
        case IslandChrome.AssistantControl: model.askOpen = !model.askOpen; break
        case IslandChrome.PreferencesControl: model.showPreferences(); break
        }
    }

    Item {
        id: normalRow
        objectName: "normalRow"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: opacity > 0
        opacity: strip.editing ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing } }

        StaggeredIn {
            shown: strip.contentVisible
            width: strip.widths.side
            height: parent.height
            Row {
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                width: strip.widths.pillRoom
                TabPill {
                    objectName: "tabPill"
                    anchors.verticalCenter: parent.verticalCenter
                    tabs: strip.split.shown
                    selected: strip.tab
                    onSelect: tab => strip.selectTab(tab)
                }
                StripButton {
                    objectName: "overflow"
                    visible: strip.split.hidden.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: strip.overflowLook.symbol
                    tint: Theme.palette.text2
                    label: strip.overflowLook.label
                    help: strip.overflowLook.help
                    onClicked: {
                        const target = IslandChrome.overflowTarget(strip.tabs, strip.tab, strip.widths.pillRoom)
                        if (target !== "") strip.selectTab(target)
                    }
                }
            }
        }

        StaggeredIn {
            shown: strip.contentVisible
            width: strip.widths.side
            height: parent.height
            anchors.right: parent.right
            Row {
                id: cluster
                spacing: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                IslandButton {
                    objectName: "control-appBadge"
                    visible: strip.appBadge !== null && strip.appBadge !== undefined
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: 28
                    contentItem: AppBadgeView {
                        title: strip.appBadge ? strip.appBadge.title : ""
                    }
                    IslandHelp { text: strip.appBadge ? strip.appBadge.detail : ""; below: true }
                }
                Repeater {
                    model: strip.controls.filter(control => control !== IslandChrome.AppBadgeControl)
                    // The buttons read the strip's state; the linter of this Qt cannot follow ids into a delegate.
                    // qmllint disable unqualified
                    delegate: StripButton {
                        id: control
                        required property int modelData
                        readonly property chromeLook look: strip.look(modelData)
                        objectName: "control-" + IslandChrome.controlName(modelData)
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        symbol: look.symbol
                        label: look.label
                        help: look.help
                        turn: modelData === IslandChrome.PinControl ? 45 : 0
                        tint: strip.tint(modelData)
                        onClicked: strip.run(control.modelData)
                        Rectangle {
                            visible: control.modelData === IslandChrome.AssistantControl
                            anchors.fill: parent
                            z: -1
                            radius: width / 2
                            color: strip.askOpen ? Qt.rgba(Theme.palette.accent.r, Theme.palette.accent.g,
                                                           Theme.palette.accent.b, 0.2) : "transparent"
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }

    Item {
        id: editRow
        objectName: "editRow"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: opacity > 0
        opacity: strip.editing ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.motion.fast.duration; easing: Theme.motion.fast.easing } }

        Text {
            width: strip.widths.side
            anchors.verticalCenter: parent.verticalCenter
            text: IslandChrome.text("Editar Início")
            font: Theme.font.title
            color: Theme.palette.text
            elide: Text.ElideRight
        }
        IslandButton {
            objectName: "doneEditing"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 32
            background: Rectangle {
                radius: height / 2
                color: Theme.palette.text
            }
            contentItem: Text {
                leftPadding: 16
                rightPadding: 16
                verticalAlignment: Text.AlignVCenter
                text: IslandChrome.text("Concluído")
                font: Theme.font.headlineL
                color: Theme.palette.onAccent
            }
            onClicked: if (strip.model) strip.model.editingHome = false
        }
    }
}
