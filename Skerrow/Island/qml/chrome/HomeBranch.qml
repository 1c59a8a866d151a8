import QtQuick
import Skerrow.Design
import Skerrow.Island
import "../pages"

// Home and Agenda: the first-open card while it is pending (unless the grid is edited), else the card of a new
// release over Home's grid.
Item {
    id: home

    property IslandSurface model: null
    readonly property bool editing: model ? model.editingHome : false
    // The Home model leads with a waiting request or an imminent meeting.
    readonly property bool urgent: model && model.home ? model.home.leading !== "" : false
    readonly property int branch: model ? IslandChrome.homeBranch(model.firstOpenStatus === "pending", editing,
                                                                   urgent)
                                        : IslandChrome.NowBranch
    readonly property ThemeAnimation settleMotion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.settle

    // The checklist gives way to Home's content with the settle motion.
    onBranchChanged: if (branch === IslandChrome.NowBranch) settle.restart()

    // Made only while it shows: a returning user never sees it.
    Loader {
        objectName: "firstOpenCard"
        active: home.branch === IslandChrome.FirstOpenBranch
        visible: active
        anchors.fill: parent
        // The linter of this Qt cannot follow ids into a component.
        // qmllint disable unqualified
        sourceComponent: FirstOpenCard {
            model: home.model
        }
        // qmllint enable unqualified
    }
    Column {
        visible: home.branch === IslandChrome.NowBranch
        anchors.fill: parent
        spacing: 8
        NumberAnimation on opacity {
            id: settle
            running: false
            from: 0
            to: 1
            duration: home.settleMotion.duration
            easing: home.settleMotion.easing
        }
        WhatsNewCard {
            id: whatsNew
            objectName: "whatsNewCard"
            readonly property bool shown: home.model ? IslandChrome.showsWhatsNew(home.model.whatsNewShown,
                                                                                  home.editing) : false
            readonly property ThemeAnimation leaving: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.settle
            // Nothing shown yet: nothing to animate away.
            property bool wasShown: false
            onShownChanged: if (shown) wasShown = true
            Component.onCompleted: wasShown = shown
            visible: height > 0
            width: parent.width
            height: implicitHeight
            clip: true
            // It comes at once and goes with a settle.
            states: State {
                name: "gone"
                when: !whatsNew.shown
                PropertyChanges { target: whatsNew; height: 0; opacity: 0 }
            }
            transitions: Transition {
                to: "gone"
                enabled: whatsNew.wasShown
                NumberAnimation {
                    properties: "height,opacity"
                    duration: whatsNew.leaving.duration
                    easing: whatsNew.leaving.easing
                }
            }
            model: home.model
            onClose: home.model.dismissWhatsNew()
        }
        NowView {
            objectName: "nowView"
            width: parent.width
            height: parent.height - (whatsNew.height > 0 ? whatsNew.height + parent.spacing : 0)
            model: home.model
        }
    }
}
