import QtQuick
import Skerrow.Design
import Skerrow.Clipboard

// A text action of the preview while it runs, with its answer, or with its failure.
Item {
    id: panel

    property ClipPreviewModel model: null
    readonly property string phase: model ? model.assistPhase : "idle"

    Text {
        id: actionTitle
        objectName: "assistTitle"
        visible: panel.phase !== "failed"
        text: panel.model ? panel.model.assistTitle : ""
        font: Theme.font.caption
        color: Theme.palette.text2
        textFormat: Text.PlainText
    }

    // Running.
    Column {
        objectName: "assistLoading"
        anchors.centerIn: parent
        visible: panel.phase === "loading"
        spacing: 8
        Rectangle {
            id: spinner
            anchors.horizontalCenter: parent.horizontalCenter
            width: 16
            height: 16
            radius: 8
            color: "transparent"
            border.width: 2
            border.color: Theme.palette.text2
            Rectangle {
                width: 4
                height: 4
                radius: 2
                color: Theme.palette.text
                x: 6
                y: -1
            }
            // Turns only while it shows.
            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
                running: spinner.visible && panel.visible
            }
        }
        Text {
            text: panel.model ? panel.model.progressText : ""
            font: Theme.font.caption
            color: Theme.palette.text2
            textFormat: Text.PlainText
        }
    }
    QuietButton {
        objectName: "assistCancel"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        visible: panel.phase === "loading"
        title: qsTr("Cancelar")
        symbol: "xmark"
        onClicked: panel.model.cancelAssist()
    }

    // The answer.
    Flickable {
        id: answerScroll
        objectName: "assistAnswer"
        anchors.top: actionTitle.bottom
        anchors.topMargin: 12
        anchors.bottom: note.top
        anchors.bottomMargin: 12
        width: parent.width
        visible: panel.phase === "result"
        clip: true
        contentHeight: answer.height
        boundsBehavior: Flickable.StopAtBounds
        TextEdit {
            id: answer
            width: answerScroll.width
            text: panel.model ? panel.model.answer : ""
            readOnly: true
            selectByMouse: true
            font: Theme.font.bodyL
            color: Theme.palette.text
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
        }
    }
    Text {
        id: note
        objectName: "assistNote"
        anchors.bottom: answerRow.top
        anchors.bottomMargin: 12
        width: parent.width
        visible: panel.phase === "result"
        text: panel.model ? panel.model.answerNote : ""
        font: Theme.font.caption
        color: Theme.palette.text2
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    Row {
        id: answerRow
        anchors.bottom: parent.bottom
        width: parent.width
        visible: panel.phase === "result"
        spacing: 8
        readonly property real pillWidth: Math.max(0, (width - closeAnswer.width - 2 * spacing) / 2)
        PillButton {
            objectName: "assistCopy"
            anchors.verticalCenter: parent.verticalCenter
            width: answerRow.pillWidth
            primary: true
            title: panel.model && panel.model.copied ? qsTr("Copiado") : qsTr("Copiar")
            symbol: "doc.on.doc"
            onClicked: panel.model.copyAnswer()
        }
        PillButton {
            objectName: "assistApply"
            anchors.verticalCenter: parent.verticalCenter
            width: answerRow.pillWidth
            title: qsTr("Substituir")
            symbol: "arrow.triangle.swap"
            onClicked: panel.model.applyAnswer()
        }
        QuietButton {
            id: closeAnswer
            objectName: "assistClose"
            anchors.verticalCenter: parent.verticalCenter
            title: qsTr("Fechar")
            symbol: "xmark"
            onClicked: panel.model.closeAnswer()
        }
    }

    // A failure.
    EmptyState {
        objectName: "assistFailure"
        anchors.top: parent.top
        anchors.bottom: failedClose.top
        width: parent.width
        visible: panel.phase === "failed"
        icon: "exclamationmark.triangle"
        title: panel.model ? panel.model.failureMessage : ""
    }
    QuietButton {
        id: failedClose
        objectName: "assistFailedClose"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        visible: panel.phase === "failed"
        title: qsTr("Fechar")
        symbol: "xmark"
        onClicked: panel.model.cancelAssist()
    }
}
