import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// The approval card of the oldest waiting request: what it would do, its risk, who asked and when, and the
// three answers. Everything from outside is plain text.
IslandCard {
    id: card

    property ApprovalCardModel model

    objectName: "approvalCard"
    tint: Qt.alpha(Theme.palette.timer, 0.3)

    onModelChanged: report()
    onVisibleChanged: report()
    Component.onCompleted: report()
    Component.onDestruction: if (model) model.setCardShown(card, false)

    function report() {
        if (card.model) card.model.setCardShown(card, card.visible)
    }

    // For the request shown now; one that just arrived is not armed yet, so a click meant for the one before
    // answers nothing.
    function answer(decision) {
        if (card.model) card.model.answer(card.model.requestID, decision)
    }

    component Pill: IslandButton {
        id: pill
        property string title
        property color fg: Theme.palette.text
        property color bg: Theme.palette.cardStrong
        property bool armed
        enabled: armed
        opacity: enabled ? 1 : 0.5
        height: 32
        contentItem: Item {
            implicitWidth: pill.width
            implicitHeight: 32
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: pill.bg
            }
            Text {
                anchors.centerIn: parent
                width: parent.width - 12
                horizontalAlignment: Text.AlignHCenter
                text: pill.title
                font: Theme.font.headlineL
                color: pill.fg
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 16
        anchors.bottomMargin: 16

        Row {
            id: header
            width: parent.width
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "sparkles"
                pointSize: Theme.font.iconM.pixelSize
                color: Theme.palette.timer
            }
            Text {
                id: project
                objectName: "approvalProject"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width * 0.45)
                text: card.model ? card.model.project : ""
                font: Theme.font.title
                color: Theme.palette.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                objectName: "approvalWants"
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - Theme.font.iconM.pixelSize - project.width - 2 * header.spacing
                       - (more.visible ? more.implicitWidth + header.spacing : 0)
                text: card.model ? card.model.wants : ""
                font: Theme.font.title
                color: Theme.palette.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                id: more
                objectName: "approvalMore"
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: card.model ? card.model.more : ""
                font: CardText.tracked(Theme.font.caption)
                color: Theme.palette.warning
                textFormat: Text.PlainText
            }
        }

        // The command, or the diff, at its own height; it scrolls only when it does not fit.
        Rectangle {
            id: box
            objectName: "approvalCommandBox"
            anchors.top: header.bottom
            anchors.topMargin: 6
            width: parent.width
            height: Math.min(content.height, bottomRows.y - 6 - y)
            radius: 14
            color: Qt.alpha(Theme.palette.islandBg, 0.4)
            clip: true

            Flickable {
                id: scroller
                objectName: "approvalScroller"
                anchors.fill: parent
                contentWidth: width
                contentHeight: content.height
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds

                Item {
                    id: content
                    width: scroller.width
                    height: (card.model && card.model.hasDiff ? diff.height : command.height) + 16

                    TextEdit {
                        id: command
                        objectName: "approvalCommand"
                        visible: !(card.model && card.model.hasDiff)
                        x: 12
                        y: 8
                        width: parent.width - 24
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.WrapAnywhere
                        text: card.model ? card.model.command : ""
                        font: Theme.font.monoL
                        color: Theme.palette.text
                        selectionColor: Qt.alpha(Theme.palette.accent, 0.4)
                    }
                    Column {
                        id: diff
                        objectName: "approvalDiff"
                        visible: card.model !== null && card.model.hasDiff
                        x: 12
                        y: 8
                        width: parent.width - 24
                        Repeater {
                            model: card.model ? card.model.diffLines : []
                            delegate: DiffLineText {}
                        }
                    }
                }
            }
        }

        Column {
            id: bottomRows
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 6

            // The model's explanation once it wrote one, else the risk seal; absent when no class applies.
            ApprovalExplanation {
                objectName: "approvalExplanation"
                width: parent.width
                shown: card.model !== null && card.model.hasExplanation
                sentence: card.model ? card.model.explanation : ""
                hasRisk: card.model !== null && card.model.explanationHasRisk
                riskTitle: card.model ? card.model.explanationRiskTitle : ""
                riskSymbol: card.model ? card.model.explanationRiskSymbol : ""
                riskTone: card.model ? card.model.explanationRiskTone : ""
                spokenLabel: card.model ? card.model.explanationLabel : ""
            }
            RiskSeal {
                objectName: "approvalRisk"
                visible: card.model !== null && card.model.hasRisk && !card.model.hasExplanation
                title: card.model ? card.model.riskTitle : ""
                symbol: card.model ? card.model.riskSymbol : ""
                tone: card.model ? card.model.riskTone : ""
                Accessible.name: card.model ? card.model.riskLabel : ""
            }

            Row {
                id: meta
                objectName: "approvalMeta"
                width: parent.width
                readonly property real fixedWidth: asked.implicitWidth + age.implicitWidth
                                                    + (source.visible ? source.implicitWidth + 8 : 0)
                Text {
                    id: folder
                    objectName: "approvalFolder"
                    visible: text !== ""
                    width: Math.min(implicitWidth, Math.max(0, meta.width - meta.fixedWidth))
                    text: card.model ? card.model.folder : ""
                    font: CardText.tracked(Theme.font.secondary)
                    color: Theme.palette.text2
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    IslandHelp { text: folder.text }
                }
                Text {
                    id: asked
                    text: card.model ? card.model.asked : ""
                    font: CardText.tracked(Theme.font.secondary)
                    color: Theme.palette.text2
                    textFormat: Text.PlainText
                }
                Text {
                    id: age
                    objectName: "approvalAge"
                    text: card.model ? card.model.age : ""
                    font: CardText.tracked(Theme.font.secondary)
                    color: Theme.palette.text2
                    textFormat: Text.PlainText
                }
                Item {
                    width: Math.max(0, meta.width - folder.width - meta.fixedWidth)
                    height: 1
                }
                GeneratedOnMacLabel {
                    id: source
                    objectName: "approvalGenerated"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.model !== null && card.model.hasExplanation
                    text: card.model ? card.model.generatedTitle : ""
                    Accessible.ignored: true
                }
            }

            Row {
                id: buttons
                width: parent.width
                spacing: 8
                readonly property real slot: (width - 2 * spacing) / 3

                Pill {
                    objectName: "approvalDeny"
                    armed: card.model !== null && card.model.armed
                    width: buttons.slot
                    title: card.model ? card.model.denyTitle : ""
                    onClicked: card.answer(ApprovalCardModel.Deny)
                }
                Pill {
                    objectName: "approvalTerminal"
                    armed: card.model !== null && card.model.armed
                    width: buttons.slot
                    title: card.model ? card.model.terminalTitle : ""
                    onClicked: card.answer(ApprovalCardModel.Terminal)
                }
                Pill {
                    objectName: "approvalAllow"
                    armed: card.model !== null && card.model.armed
                    visible: card.model !== null && card.model.canAllow
                    width: buttons.slot
                    title: card.model ? card.model.allowTitle : ""
                    fg: Theme.palette.onAccent
                    bg: Theme.palette.text
                    onClicked: card.answer(ApprovalCardModel.Allow)
                }
                Text {
                    objectName: "approvalTooLarge"
                    visible: card.model !== null && !card.model.canAllow
                    width: buttons.slot
                    height: 32
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    text: card.model ? card.model.tooLargeText : ""
                    font: CardText.tracked(Theme.font.caption)
                    color: Theme.palette.warning
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
