import QtQuick
import Skerrow.Design
import Skerrow.Timer

// The quick choices: 5, 10 and 25 minutes, and the pomodoro.
Row {
    id: presets

    property TimerPageModel model: null
    // Minutes of the chip shown as chosen; -1 for none.
    property int selected: -1
    property bool pomodoro: false

    signal togglePomodoro()
    signal choose(int minutes)

    spacing: 8
    Repeater {
        model: presets.model ? presets.model.presets : []
        Chip {
            required property var modelData
            label: modelData.label
            chosen: modelData.minutes === presets.selected
            onClicked: presets.choose(modelData.minutes) // qmllint disable unqualified
        }
    }
    Chip {
        objectName: "chip_pomodoro"
        label: qsTr("Pomodoro 25/5")
        chosen: presets.pomodoro
        onClicked: presets.togglePomodoro()
        IslandHelp { text: qsTr("Foco de 25 min, pausa de 5 (15 a cada 4 focos), repetindo até parar") }
    }
}
