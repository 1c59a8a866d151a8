import QtQuick
import Skerrow.Design

// Where a running pomodoro stands in its block of four: "2/4" and four dots.
Row {
    id: progress

    property int position: 1
    property bool inFocus: true
    property color tint: Theme.palette.timer

    objectName: "cycleProgress"
    spacing: 8
    rightPadding: 16
    topPadding: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Foco %1 de %2").arg(position).arg(4)

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: progress.position + "/4"
        font: Theme.font.headlineL
        color: progress.tint
        textFormat: Text.PlainText
        Accessible.ignored: true
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Repeater {
            model: 4
            Rectangle {
                required property int index
                readonly property int n: index + 1
                readonly property bool solid: n < progress.position || (n === progress.position && !progress.inFocus) // qmllint disable unqualified
                objectName: "cycleDot" + n
                width: 16
                height: 6
                radius: 3
                color: solid ? progress.tint : Qt.alpha(progress.tint, 0.2) // qmllint disable unqualified
                border.color: progress.tint // qmllint disable unqualified
                border.width: progress.inFocus && n === progress.position ? 1.5 : 0 // qmllint disable unqualified
            }
        }
    }
}
