import QtQuick
import Skerrow.Design
import Skerrow.Tray

// The tray's actions in three titled groups, two to a row, with a note under the grid for each reason an
// action is greyed; the bottom fades while more lies below.
IslandCard {
    id: card

    property TrayPageModel model: null

    radius: 22

    Flickable {
        id: scroll
        objectName: "actionsScroll"
        x: 8
        y: 8
        width: card.width - 16
        height: card.height - 16
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroll.width

            Repeater {
                model: card.model ? card.model.groups : []
                // qmllint disable unqualified
                delegate: Column {
                    id: group
                    required property var modelData
                    required property int index
                    width: content.width

                    Rectangle {
                        visible: group.index > 0
                        width: parent.width
                        height: 9
                        color: "transparent"
                        Rectangle { y: 4; width: parent.width; height: 1; color: Theme.palette.cardStrong }
                    }
                    Text {
                        x: 8
                        height: 14
                        text: group.modelData.title
                        textFormat: Text.PlainText
                        font: Theme.font.micro
                        color: Theme.palette.text3
                        Accessible.role: Accessible.Heading
                    }
                    Repeater {
                        model: group.modelData.rows
                        delegate: Row {
                            id: line
                            required property var modelData
                            width: group.width
                            Repeater {
                                model: line.modelData
                                delegate: MenuRow {
                                    required property var modelData
                                    width: line.width / line.modelData.length
                                    cell: modelData
                                    busy: card.model ? card.model.busy : false
                                    formats: card.model ? card.model.convertOptions : []
                                    onTriggered: action => { if (card.model) card.model.perform(action) }
                                    onFormatChosen: format => { if (card.model) card.model.convert(format) }
                                }
                            }
                        }
                    }
                }
                // qmllint enable unqualified
            }
            Repeater {
                model: card.model ? card.model.notes : []
                // qmllint disable unqualified
                delegate: Text {
                    required property string modelData
                    objectName: "actionNote"
                    x: 8
                    width: content.width - 16
                    topPadding: 4
                    text: modelData
                    textFormat: Text.PlainText
                    font: Theme.font.micro
                    color: Theme.palette.text3
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                // qmllint enable unqualified
            }
        }
    }

    // While more lies below, the last 10 points fade.
    Rectangle {
        objectName: "actionsFade"
        visible: scroll.contentHeight - 1 > scroll.contentY + scroll.height && scroll.height + 0.5 < scroll.contentHeight
        x: 8
        width: scroll.width
        y: scroll.y + scroll.height - 10
        height: 10
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Theme.palette.card }
        }
    }
}
