import QtQuick
import Skerrow.Design
import Skerrow.Usage

// The Usage tab: the main card with the Claude plan's rings (and its further windows), a plan answer on its
// way, the local estimate or the empty state, over the footer; beside it the provider card. Everything comes
// from the page model, drawn again at each change and every 30 seconds while the page is shown.
Item {
    id: tab

    property UsagePageModel model: null
    property UsagePageModel counted: null
    readonly property var texts: model ? model.texts : ({})

    objectName: "usageTab"

    // The model works only while a page shows it.
    function follow() {
        if (counted === model) return
        if (counted) counted.disappeared()
        counted = model
        if (counted) counted.appeared()
    }
    onModelChanged: follow()
    Component.onCompleted: follow()
    Component.onDestruction: if (counted) counted.disappeared()

    Timer {
        interval: 30000
        repeat: true
        running: tab.model !== null && tab.model.active
        onTriggered: tab.model.tick()
    }

    IslandCard {
        id: mainCard
        objectName: "usageMainCard"
        x: 0
        width: tab.width - 12 - providerCard.width
        height: tab.height
        radius: 22

        Item {
            id: content
            x: 16
            y: 16
            width: mainCard.width - 32
            height: mainCard.height - 32

            Item {
                id: mainArea
                objectName: "usageMainArea"
                width: parent.width
                height: parent.height - (footer.visible ? footer.height + 8 : 0)
                readonly property string area: tab.model ? tab.model.area : "empty"

                Column {
                    visible: mainArea.area === "rings"
                    anchors.fill: parent
                    spacing: 8
                    UsageRings {
                        width: parent.width
                        height: parent.height - (plan.visible ? plan.height + 8 : 0)
                        ringList: tab.model ? tab.model.rings : []
                    }
                    PlanRows {
                        id: plan
                        visible: rows.length > 0
                        width: parent.width
                        // At its ideal height, short of squeezing the rings.
                        height: Math.min(implicitHeight, Math.max(0, parent.height - 110 - 8))
                        rows: tab.model ? tab.model.planRows : []
                    }
                }
                SmallSpinner {
                    anchors.centerIn: parent
                    visible: mainArea.area === "loading"
                }
                EmptyState {
                    objectName: "usageEmpty"
                    anchors.fill: parent
                    visible: mainArea.area === "empty"
                    icon: tab.texts.emptyIcon !== undefined ? tab.texts.emptyIcon : ""
                    title: tab.texts.emptyTitle !== undefined ? tab.texts.emptyTitle : ""
                    message: tab.texts.emptyMessage !== undefined ? tab.texts.emptyMessage : ""
                    actionTitle: tab.model ? tab.model.emptyActionTitle : ""
                    onActionTriggered: tab.model.triggerEmptyAction()
                }
                LocalCards {
                    anchors.fill: parent
                    visible: mainArea.area === "local"
                    cardList: tab.model ? tab.model.localCards : []
                    texts: tab.texts
                }
            }

            UsageFooter {
                id: footer
                anchors.bottom: parent.bottom
                width: parent.width
                visible: tab.model !== null && tab.model.footer !== "none"
                kind: tab.model ? tab.model.footer : "none"
                text: tab.model ? tab.model.footerText : ""
                quiet: tab.model ? tab.model.footerQuiet : true
                texts: tab.texts
                onOpenTerminal: tab.model.openTerminal()
                onShowPlan: tab.model.showPlan()
                onRefresh: tab.model.refresh()
            }
        }
    }

    ProviderCard {
        id: providerCard
        x: tab.width - width
        width: 220
        height: tab.height
        rows: tab.model ? tab.model.providerRows : []
        footnoteShown: tab.model ? tab.model.footnoteShown : false
        texts: tab.texts
        onOpenPreferences: tab.model.openPreferences()
    }
}
