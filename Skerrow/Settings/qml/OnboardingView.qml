import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The welcome window's content: one page per walkthrough step, the progress dots, the footer buttons.
Rectangle {
    id: root

    property OnboardingModel model: null
    readonly property string step: model ? model.step : "welcome"
    readonly property bool welcomePage: step === "welcome"
    readonly property bool widgetsPage: step === "widgets"
    readonly property ThemeAnimation stepAnimation: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.card

    color: Theme.palette.surface
    implicitWidth: 420
    implicitHeight: 420

    onStepChanged: fadeIn.restart()

    function toneColor(tone) {
        if (tone === "success")
            return Theme.palette.success
        if (tone === "warning")
            return Theme.palette.warning
        return Theme.palette.text2
    }

    Item {
        id: frame
        anchors.fill: parent
        anchors.margins: 32
        clip: true

        Column {
            id: page
            objectName: "page"
            width: parent.width
            spacing: 16

            Row {
                objectName: "dots"
                spacing: 0
                Repeater {
                    model: root.model ? root.model.stepCount : 0
                    // The dots, tiles and buttons act on the window's model, which lives outside them.
                    // qmllint disable unqualified
                    delegate: IslandButton {
                        id: dot
                        objectName: "dot" + index
                        required property int index
                        readonly property bool current: root.model !== null && index === root.model.stepIndex
                        width: 24
                        height: 24
                        Accessible.name: root.model ? root.model.dotLabel(index) : ""
                        Accessible.selected: current
                        contentItem: Item {
                            implicitWidth: 24
                            implicitHeight: 24
                            Rectangle {
                                anchors.centerIn: parent
                                width: 8
                                height: 8
                                radius: 4
                                color: dot.current ? Theme.palette.accent : Theme.palette.surfaceHover
                            }
                        }
                        onClicked: root.model.goTo(index)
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
                        color: root.welcomePage ? Theme.palette.accent : Theme.palette.surfaceHover
                        Accessible.ignored: true
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: root.model ? root.model.symbol : ""
                            pointSize: Theme.font.iconL.pixelSize
                            color: root.welcomePage ? Theme.palette.onAccent : Theme.palette.text
                        }
                    }
                    Rectangle {
                        objectName: "badge"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.model !== null && root.model.badge !== ""
                        width: badgeText.implicitWidth + 16
                        height: badgeText.implicitHeight + 8
                        radius: height / 2
                        color: Theme.palette.surfaceHover
                        Accessible.name: root.model ? root.model.badgeLabel : ""
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: root.model ? root.model.badge : ""
                            textFormat: Text.PlainText
                            font: Theme.font.caption
                            color: root.toneColor(root.model ? root.model.badgeTone : "")
                        }
                    }
                }

                Column {
                    id: texts
                    anchors.top: icons.bottom
                    anchors.topMargin: 16
                    width: parent.width
                    spacing: root.widgetsPage ? 12 : 16

                    Text {
                        objectName: "title"
                        width: parent.width
                        text: root.model ? root.model.title : ""
                        textFormat: Text.PlainText
                        font: Theme.font.largeTitle
                        color: Theme.palette.text
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "does"
                        width: parent.width
                        text: root.model ? root.model.does : ""
                        textFormat: Text.PlainText
                        font: Theme.font.secondary
                        color: Theme.palette.text2
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        objectName: "reads"
                        width: parent.width
                        visible: text !== ""
                        text: root.model ? root.model.reads : ""
                        textFormat: Text.PlainText
                        font: Theme.font.secondary
                        color: root.welcomePage ? Theme.palette.text3 : Theme.palette.text2
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        objectName: "denied"
                        width: parent.width
                        visible: text !== ""
                        text: root.model ? root.model.denied : ""
                        textFormat: Text.PlainText
                        font: Theme.font.secondary
                        color: Theme.palette.warning
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        objectName: "note"
                        width: parent.width
                        visible: text !== "" && !root.widgetsPage
                        text: root.model ? root.model.note : ""
                        textFormat: Text.PlainText
                        font: Theme.font.secondary
                        color: Theme.palette.warning
                        wrapMode: Text.WordWrap
                    }
                }

                NumberAnimation on opacity {
                    id: fadeIn
                    running: false
                    from: 0
                    to: 1
                    duration: root.stepAnimation.duration
                    easing: root.stepAnimation.easing
                }
            }
        }

        // The fifteen tiles are taller than the window: the grid scrolls so that "Continuar" stays in reach.
        Flickable {
            id: tiles
            objectName: "widgetGrid"
            visible: root.widgetsPage
            anchors.top: page.bottom
            anchors.topMargin: 12
            anchors.bottom: footer.top
            anchors.bottomMargin: 12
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
                    model: root.widgetsPage && root.model ? root.model.widgetTiles : []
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
                            color: tile.modelData.on ? Theme.palette.cardStrong : Theme.palette.surfaceHover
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
                                color: Theme.palette.text
                                elide: Text.ElideRight
                            }
                            SymbolIcon {
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                name: tile.modelData.on ? "checkmark.circle" : "circle"
                                pointSize: Theme.font.iconM.pixelSize
                                color: tile.modelData.on ? Theme.palette.accent : Theme.palette.text3
                                Accessible.ignored: true
                            }
                        }
                        onClicked: root.model.toggleWidget(modelData.name)
                    }
                }
            }
        }

        Row {
            id: footer
            objectName: "footer"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 8
            Repeater {
                model: root.model ? root.model.buttons : []
                delegate: IslandButton {
                    id: button
                    objectName: "button_" + modelData.kind
                    required property var modelData
                    text: modelData.title
                    width: implicitContentWidth + 32
                    height: modelData.primary ? 32 : 28
                    background: Rectangle {
                        radius: height / 2
                        color: button.modelData.primary ? Theme.palette.accent : Theme.palette.surfaceHover
                    }
                    contentItem: Text {
                        text: button.text
                        textFormat: Text.PlainText
                        font: button.modelData.primary ? Theme.font.title : Theme.font.headline
                        color: button.modelData.primary ? Theme.palette.onAccent : Theme.palette.text
                    }
                    onClicked: root.model.press(modelData.kind)
                }
            }
        }
    }
}
