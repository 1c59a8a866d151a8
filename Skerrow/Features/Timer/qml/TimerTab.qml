import QtQuick
import Skerrow.Design
import Skerrow.Timer

// The Timer tab: the mode switch, then the stopwatch, the set-up screen while no countdown exists, or the
// running-timer card.
IslandCard {
    id: tab

    property TimerPageModel model: null
    // The pomodoro preset is chosen instead of the minutes.
    property bool pomodoroOn: false
    property string focusTitle: ""
    // The dial's minute at the previous step of a drag; -1 outside one.
    property int ringLast: -1
    readonly property string face: !model ? "" : model.mode === "stopwatch" ? "stopwatch"
        : model.state === "idle" ? "setup" : "card"

    // The title field asks the island for the keyboard first.
    signal keyboardRequested()

    objectName: "timerTab"
    radius: 22

    function startPomodoro() {
        model.startPomodoro(focusTitle)
    }

    Item {
        width: tab.width
        height: tab.height

        ModeSwitch {
            id: modeSwitch
            x: 12
            y: 12
            model: tab.model
        }

        Item {
            id: area
            x: modeSwitch.x + modeSwitch.width + 16
            y: 12
            width: parent.width - x - 12
            height: parent.height - 24

            StopwatchCard {
                anchors.fill: parent
                visible: tab.face === "stopwatch"
                model: tab.model
            }
            TimerCard {
                anchors.fill: parent
                visible: tab.face === "card"
                model: tab.model
            }

            Row {
                objectName: "timerSetup"
                visible: tab.face === "setup"
                anchors.centerIn: parent
                spacing: 24

                Item {
                    id: dial
                    objectName: "timerDial"
                    width: 156
                    height: 156
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.Dial
                    Accessible.name: dialTime.text + ", " + dialCaption.text
                    Accessible.onIncreaseAction: if (!tab.pomodoroOn) tab.model.adjustDraft(1)
                    Accessible.onDecreaseAction: if (!tab.pomodoroOn) tab.model.adjustDraft(-1)

                    TickRing {
                        model: tab.model
                        lit: tab.model ? tab.model.setupLit(tab.pomodoroOn, tab.model.draftMinutes) : 0
                        animated: !Theme.reduceMotion
                        side: 156
                    }
                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 34
                        spacing: 4
                        Text {
                            id: dialTime
                            objectName: "dialTime"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: tab.model ? tab.model.setupTime(tab.pomodoroOn, tab.model.draftMinutes) : ""
                            font: Theme.font.timerRunning
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Theme.font.timerRunning.pixelSize * 0.6
                            color: Theme.palette.text
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                        }
                        Text {
                            id: dialCaption
                            objectName: "dialCaption"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: tab.model ? tab.model.setupCaption(tab.pomodoroOn, tab.model.draftMinutes) : ""
                            font: Theme.font.caption
                            color: Theme.palette.text2
                            textFormat: Text.PlainText
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        function step(mouse) {
                            if (tab.pomodoroOn || !tab.model || tab.model.state !== "idle") return
                            tab.ringLast = tab.model.dialTo(mouse.x - 78, mouse.y - 78, tab.ringLast)
                        }
                        onPressed: (mouse) => step(mouse)
                        onPositionChanged: (mouse) => step(mouse)
                        onReleased: tab.ringLast = -1
                        onCanceled: tab.ringLast = -1
                    }
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    // The chips keep their natural width; the set-up's side padding gives way to them first.
                    width: Math.max(presets.implicitWidth, Math.min(400, area.width - 156 - 24 - 32))

                    StreakBadge {
                        visible: tab.pomodoroOn && tab.model !== null && tab.model.streakDays >= 1
                        days: tab.model ? tab.model.streakDays : 0
                        text: tab.model ? tab.model.streakText : ""
                        label: tab.model ? tab.model.streakLabel : ""
                    }
                    Rectangle {
                        id: titleField
                        objectName: "focusTitleField"
                        visible: tab.pomodoroOn
                        width: parent.width
                        height: 32
                        radius: 16
                        color: Theme.palette.cardStrong
                        z: titleAssist.z
                        TextInput {
                            id: titleInput
                            objectName: "focusTitleInput"
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12 + (titleAssist.visible ? titleAssist.width + 4 : 0)
                            verticalAlignment: TextInput.AlignVCenter
                            font: Theme.font.bodyL
                            color: Theme.palette.text
                            clip: true
                            text: tab.focusTitle
                            onTextEdited: tab.focusTitle = text
                            onAccepted: tab.startPomodoro()
                            TapHandler {
                                onTapped: {
                                    tab.keyboardRequested()
                                    titleInput.forceActiveFocus()
                                }
                            }
                        }
                        Text {
                            visible: titleInput.text === ""
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            verticalAlignment: Text.AlignVCenter
                            text: qsTr("Título do foco (opcional)")
                            font: Theme.font.bodyL
                            color: Theme.palette.text3
                            textFormat: Text.PlainText
                        }
                        TextAssist {
                            id: titleAssist
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            field: titleField
                            text: titleInput.text
                            grow: "down"
                            onReplaced: (text) => tab.focusTitle = text
                        }
                    }
                    TimerRuler {
                        visible: !tab.pomodoroOn
                        width: parent.width
                        model: tab.model
                    }
                    TimerPresets {
                        id: presets
                        model: tab.model
                        selected: tab.pomodoroOn || !tab.model ? -1 : tab.model.draftMinutes
                        pomodoro: tab.pomodoroOn
                        onTogglePomodoro: tab.pomodoroOn = !tab.pomodoroOn
                        onChoose: (minutes) => {
                            tab.pomodoroOn = false
                            tab.model.draftMinutes = minutes
                        }
                    }
                    IslandButton {
                        objectName: "timerStart"
                        Accessible.name: qsTr("Iniciar")
                        contentItem: Capsule {
                            text: qsTr("Iniciar")
                            font: Theme.font.title
                            textColor: Theme.palette.islandBg
                            sidePadding: 24
                            verticalPadding: 8
                            color: Theme.palette.timer
                        }
                        onClicked: tab.pomodoroOn ? tab.startPomodoro() : tab.model.start()
                    }
                }
            }
        }
    }
}
