import QtQuick
import Skerrow.Design
import Skerrow.Agents

// The page of the open island's Sessions tab: the connect or update card, the connect strip above the sessions,
// the waiting message, or the sessions (one as a row, more as a strip of cards) with the message field.
Item {
    id: root

    property SessionsPageModel page: null
    readonly property string state_: page ? page.page : ""
    readonly property var texts: page ? page.texts : ({})
    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.fast

    // How the rows and the cards come, go and move: an arrival fades in and grows a little, a departure the
    // reverse. A move can cut an arrival short, so it finishes the fade and the scale too.
    component Arrival: Transition {
        id: arrival
        property int duration
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: arrival.duration }
        NumberAnimation { property: "scale"; from: Theme.reduceMotion ? 1 : 0.96; to: 1; duration: arrival.duration }
    }
    component Departure: Transition {
        id: departure
        property int duration
        NumberAnimation { property: "opacity"; to: 0; duration: departure.duration }
        NumberAnimation { property: "scale"; to: Theme.reduceMotion ? 1 : 0.96; duration: departure.duration }
    }
    component Shift: Transition {
        id: shift
        property int duration
        property string axis
        NumberAnimation { property: shift.axis; duration: shift.duration }
        NumberAnimation { property: "opacity"; to: 1; duration: shift.duration }
        NumberAnimation { property: "scale"; to: 1; duration: shift.duration }
    }

    // A page made anew starts without a pick.
    Component.onCompleted: if (page) page.pageShown()
    // Rows are kept up to date only while a view shows them.
    Component.onDestruction: if (page) page.pageHidden()

    Binding {
        target: root.page
        property: "season"
        value: Theme.season
        when: root.page !== null
    }

    // Ages are redrawn on the tab's own clock, running times every second only while a subagent runs.
    Timer {
        interval: 30000
        repeat: true
        running: root.visible && root.page !== null
        onTriggered: root.page.tick()
    }
    Timer {
        interval: 1000
        repeat: true
        running: root.visible && root.page !== null && root.page.anySubagentRunning
        onTriggered: root.page.tick()
    }

    Column {
        id: stack
        anchors.fill: parent
        spacing: 8

        Text {
            id: warning
            objectName: "warning"
            visible: text.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.page ? root.page.warning : ""
            font: Theme.font.caption
            color: Theme.palette.warning
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }

        Item {
            id: content
            width: parent.width
            height: stack.height - (warning.visible ? warning.height + stack.spacing : 0)

            IslandCard {
                objectName: "connectPage"
                visible: root.state_ === "connect" || root.state_ === "update"
                anchors.fill: parent
                radius: 22
                ConnectCard {
                    anchors { fill: parent; margins: 16 }
                    page: root.page
                    compact: false
                }
            }

            IslandCard {
                objectName: "waitingPage"
                visible: root.state_ === "waiting"
                anchors.fill: parent
                radius: 22
                EmptyState {
                    anchors.fill: parent
                    icon: "terminal"
                    title: root.texts.waitingTitle || ""
                    message: root.texts.waitingMessage || ""
                }
            }

            Column {
                objectName: "listPage"
                visible: root.state_ === "list" || root.state_ === "connectStrip"
                anchors.fill: parent
                spacing: 8

                IslandCard {
                    id: strip
                    objectName: "connectStripCard"
                    visible: root.state_ === "connectStrip"
                    width: parent.width
                    height: stripCard.implicitHeight + 16
                    radius: 22
                    ConnectCard {
                        id: stripCard
                        anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 8; bottomMargin: 8 }
                        page: root.page
                        compact: true
                    }
                }

                Item {
                    id: list
                    objectName: "sessionList"
                    width: parent.width
                    height: parent.height - (strip.visible ? strip.height + 8 : 0)
                            - (stripError.visible ? stripError.height + 8 : 0) - (field.visible ? field.height + 8 : 0)

                    IslandCard {
                        objectName: "rowsCard"
                        visible: root.page !== null && !root.page.usesCards
                        anchors.fill: parent
                        radius: 22
                        clip: true
                        ListView {
                            id: rows
                            objectName: "rows"
                            anchors { fill: parent; leftMargin: 16; rightMargin: 16; bottomMargin: 16 }
                            model: root.page && !root.page.usesCards ? root.page.sessions : null
                            interactive: contentHeight > height
                            boundsBehavior: Flickable.StopAtBounds
                            // Delegates reach the page through their view's model.
                            delegate: SessionRow {
                                id: sessionRow
                                required property var model
                                readonly property var page: ListView.view.model.page
                                width: ListView.view.width
                                row: sessionRow.model
                                texts: sessionRow.page.texts
                                onJump: sessionRow.page.jump(sessionRow.model.id)
                                onShowApproval: sessionRow.page.showApproval()
                            }
                            add: Arrival { duration: root.motion.duration }
                            remove: Departure { duration: root.motion.duration }
                            move: Shift { axis: "y"; duration: root.motion.duration }
                            displaced: Shift { axis: "y"; duration: root.motion.duration }
                        }
                        // The last tenth fades out.
                        Rectangle {
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                            height: parent.height * 0.1
                            visible: rows.contentHeight > rows.height
                            gradient: Gradient {
                                GradientStop { position: 0; color: "transparent" }
                                GradientStop { position: 1; color: Qt.rgba(Theme.palette.islandBg.r, Theme.palette.islandBg.g, Theme.palette.islandBg.b, 0.85) }
                            }
                        }
                    }

                    ListView {
                        id: cards
                        objectName: "cards"
                        visible: root.page !== null && root.page.usesCards
                        anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 8; bottomMargin: 8 }
                        orientation: ListView.Horizontal
                        spacing: 8
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: root.page && root.page.usesCards ? root.page.sessions : null
                        delegate: Item {
                            id: slot
                            required property var model
                            readonly property var page: ListView.view.model.page
                            readonly property bool wheels: Theme.season === "vice"
                            width: slot.page.cardWidth(ListView.view.width + 32, ListView.view.count)
                            height: ListView.view.height
                            SessionCard {
                                width: slot.width
                                y: slot.wheels ? slot.height - height : 0
                                row: slot.model
                                texts: slot.page.texts
                                wheelHeight: slot.wheels ? slot.page.wheelHeight(slot.height, slot.model.selected === true) : 0
                                onPicked: slot.page.select(slot.model.id)
                                onJump: slot.page.jump(slot.model.id)
                                onShowApproval: slot.page.showApproval()
                            }
                        }
                        add: Arrival { duration: root.motion.duration }
                        remove: Departure { duration: root.motion.duration }
                        move: Shift { axis: "x"; duration: root.motion.duration }
                        displaced: Shift { axis: "x"; duration: root.motion.duration }
                    }
                }

                // The message field, which tells why a jump or a connection failed, is not under the strip. The reason
                // shows under the list, which gives up that room at its bottom: the rows stay where they are.
                Text {
                    id: stripError
                    objectName: "stripError"
                    visible: root.state_ === "connectStrip" && text.length > 0
                    width: parent.width
                    leftPadding: 16
                    rightPadding: 16
                    text: root.page ? root.page.lastError : ""
                    font: Theme.font.caption
                    color: Theme.palette.danger
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }

                MessageField {
                    id: field
                    objectName: "messageField"
                    visible: root.state_ === "list"
                    width: parent.width
                    field: root.page ? root.page.field : null
                    focusToken: root.page ? root.page.focusToken : 0
                    error: root.page ? root.page.lastError : ""
                }
            }
        }
    }
}
