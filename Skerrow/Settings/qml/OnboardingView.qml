import QtQuick
import Skerrow.Design
import Skerrow.Settings

// The welcome window's content: one page per walkthrough step, the progress dots, the footer buttons.
Rectangle {
    id: root

    property OnboardingModel model: null
    readonly property int stepIndex: model ? model.stepIndex : 0

    // The pages are placed once the view is complete, with its model.
    property bool completed: false

    color: Theme.window.surface
    implicitWidth: 420
    implicitHeight: 420

    onStepIndexChanged: if (completed) stage.place(true)
    onModelChanged: if (completed) stage.place(false)
    Component.onCompleted: {
        completed = true
        stage.place(false)
    }

    Item {
        id: frame
        anchors.fill: parent
        anchors.margins: 32
        clip: true

        // The page of the current step; on a change of step the old page leaves as the new one comes in.
        Item {
            id: stage
            objectName: "stage"
            anchors.top: parent.top
            anchors.bottom: footer.top
            anchors.bottomMargin: 12
            width: parent.width

            property Item current: null

            function place(animated) {
                const old = current
                if (old) {
                    if (animated) {
                        // Out of the stage, so that the stage holds only the page shown.
                        old.parent = exits
                        old.gone.connect(() => old.destroy())
                        old.leave()
                    } else {
                        old.destroy()
                    }
                }
                current = stepComponent.createObject(stage, {
                    model: root.model,
                    index: root.stepIndex,
                    width: Qt.binding(() => stage.width),
                    height: Qt.binding(() => stage.height),
                })
                if (animated) current.enter()
            }
        }

        Item {
            id: exits
            objectName: "exits"
            anchors.fill: stage
        }

        Component {
            id: stepComponent
            OnboardingStepContent {}
        }

        Row {
            id: footer
            objectName: "footer"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 8
            Repeater {
                model: root.model ? root.model.buttons : []
                // The buttons act on the window's model, which lives outside them.
                // qmllint disable unqualified
                delegate: IslandButton {
                    id: button
                    objectName: "button_" + modelData.kind
                    required property var modelData
                    text: modelData.title
                    width: implicitContentWidth + 32
                    height: modelData.primary ? 32 : 28
                    background: Rectangle {
                        radius: height / 2
                        color: button.modelData.primary ? Theme.palette.accent : Theme.window.tile
                    }
                    contentItem: Text {
                        text: button.text
                        textFormat: Text.PlainText
                        font: button.modelData.primary ? Theme.font.title : Theme.font.headline
                        color: button.modelData.primary ? Theme.palette.onAccent : Theme.window.text
                    }
                    onClicked: root.model.press(modelData.kind)
                }
            }
        }
    }
}
