import QtQuick
import Skerrow.Design
import Skerrow.Settings

// One page of the welcome window: the progress dots, the step's icon and state, its texts or the widget tiles.
// It shows its own step to the end, also while it leaves for the next one.
Item {
    id: content

    property OnboardingModel model: null
    property int index: 0
    readonly property var page: model ? model.pages[index] : ({})
    readonly property bool welcomePage: page.step === "welcome"
    readonly property bool widgetsPage: page.step === "widgets"
    readonly property ThemeAnimation motion: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.card
    // A move of the whole width at the trailing edge with the fade, and the fade alone with reduced motion.
    readonly property real offset: Theme.reduceMotion ? 0 : width

    signal gone()

    function toneColor(tone) {
        if (tone === "success")
            return Theme.palette.success
        if (tone === "warning")
            return Theme.palette.warning
        return Theme.window.text2
    }

    function enter() {
        leaving.stop()
        entering.start()
    }

    function leave() {
        entering.stop()
        enabled = false
        leaving.start()
    }

    ParallelAnimation {
        id: entering
        NumberAnimation { target: content; property: "x"; from: content.offset; to: 0; duration: content.motion.duration; easing: content.motion.easing }
        NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: content.motion.duration; easing: content.motion.easing }
    }
    SequentialAnimation {
        id: leaving
        ParallelAnimation {
            NumberAnimation { target: content; property: "x"; to: content.offset; duration: content.motion.duration; easing: content.motion.easing }
            NumberAnimation { target: content; property: "opacity"; to: 0; duration: content.motion.duration; easing: content.motion.easing }
        }
        ScriptAction { script: content.gone() }
    }

    Column {
        id: pageColumn
        objectName: "page"
        width: parent.width
        spacing: 16

        Row {
            objectName: "dots"
            spacing: 0
            Repeater {
                model: content.model ? content.model.stepCount : 0
                // The dots, tiles and buttons act on the window's model, which lives outside them.
                // qmllint disable unqualified
                delegate: IslandButton {
                    id: dot
                    objectName: "dot" + index
                    required property int index
                    readonly property bool current: index === content.index
                    width: 24
                    height: 24
                    Accessible.name: content.model ? content.model.dotLabel(index) : ""
                    Accessible.selected: current
                    contentItem: Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        Rectangle {
                            anchors.centerIn: parent
                            width: 8
                            height: 8
                            radius: 4
                            color: dot.current ? Theme.palette.accent : Theme.window.tile
                        }
                    }
                    onClicked: content.model.goTo(index)
                }
            }
        }

        Item {
            id: stepContent
            width: parent.width
            height: texts.height + 48 + 16

            Item {
                id: icons
                width: parent.width
                height: 48
                Rectangle {
                    width: 48
                    height: 48
                    radius: 12
                    color: content.welcomePage ? Theme.palette.accent : Theme.window.tile
                    Accessible.ignored: true
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: content.page.symbol
                        pointSize: Theme.font.iconL.pixelSize
                        color: content.welcomePage ? Theme.palette.onAccent : Theme.window.text
                    }
                }
                Rectangle {
                    objectName: "badge"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: content.page.badge !== ""
                    width: badgeText.implicitWidth + 16
                    height: badgeText.implicitHeight + 8
                    radius: height / 2
                    color: Theme.window.tile
                    Accessible.name: content.page.badgeLabel
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: content.page.badge
                        textFormat: Text.PlainText
                        font: Theme.font.caption
                        color: content.toneColor(content.page.badgeTone)
                    }
                }
            }

            Column {
                id: texts
                anchors.top: icons.bottom
                anchors.topMargin: 16
                width: parent.width
                spacing: content.widgetsPage ? 12 : 16

                Text {
                    objectName: "title"
                    width: parent.width
                    text: content.page.title
                    textFormat: Text.PlainText
                    font: Theme.font.largeTitle
                    color: Theme.window.text
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "does"
                    width: parent.width
                    text: content.page.does
                    textFormat: Text.PlainText
                    font: Theme.font.secondary
                    color: Theme.window.text2
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "reads"
                    width: parent.width
                    visible: text !== ""
                    text: content.page.reads
                    textFormat: Text.PlainText
                    font: Theme.font.secondary
                    color: content.welcomePage ? Theme.window.text3 : Theme.window.text2
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "denied"
                    width: parent.width
                    visible: text !== ""
                    text: content.page.denied
                    textFormat: Text.PlainText
                    font: Theme.font.secondary
                    color: Theme.palette.warning
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "note"
                    width: parent.width
                    visible: text !== "" && !content.widgetsPage
                    text: content.model ? content.model.note : ""
                    textFormat: Text.PlainText
                    font: Theme.font.secondary
                    color: Theme.palette.warning
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    // The fifteen tiles are taller than the window: the grid scrolls so that "Continuar" stays in reach.
    Flickable {
        id: tiles
        objectName: "widgetGrid"
        visible: content.widgetsPage
        anchors.top: pageColumn.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: grid.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Grid {
            id: grid
            width: parent.width
            columns: 2
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: content.widgetsPage && content.model ? content.model.widgetTiles : []
                delegate: IslandButton {
                    id: tile
                    objectName: "tile_" + modelData.name
                    required property var modelData
                    width: (tiles.width - 12) / 2
                    height: 40
                    Accessible.name: modelData.title
                    Accessible.selected: modelData.on
                    background: Rectangle {
                        radius: 12
                        color: tile.modelData.on ? Theme.window.tileOn : Theme.window.tile
                        border.width: 1
                        border.color: tile.modelData.on ? Theme.palette.accent : "transparent"
                    }
                    contentItem: Item {
                        implicitWidth: tile.width
                        implicitHeight: tile.height
                        Text {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 12
                            anchors.rightMargin: 40
                            anchors.verticalCenter: parent.verticalCenter
                            text: tile.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.font.rowTitle
                            color: Theme.window.text
                            elide: Text.ElideRight
                        }
                        SymbolIcon {
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            name: tile.modelData.on ? "checkmark.circle" : "circle"
                            pointSize: Theme.font.iconM.pixelSize
                            // The island's accent is made for black: on a light tile the mark takes the text's.
                            color: !tile.modelData.on ? Theme.window.text3
                                 : Theme.window.light ? Theme.window.text : Theme.palette.accent
                            Accessible.ignored: true
                        }
                    }
                    onClicked: content.model.toggleWidget(modelData.name)
                }
            }
        }
    }
}
