import QtQuick
import Skerrow.Design

// A badge of a watched application: its badge text in a danger-coloured capsule, or a dot of that colour when the
// badge carries no count. The item is a map with `title`, `detail` and `symbol`.
Row {
    id: badge

    property var item: null
    property real iconSize: 16
    readonly property string title: item ? item.title : ""

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: item ? item.detail : ""

    Rectangle {
        objectName: "badgeCapsule"
        visible: badge.title !== ""
        anchors.verticalCenter: parent.verticalCenter
        width: count.implicitWidth + 8
        height: count.implicitHeight
        radius: height / 2
        color: Theme.palette.danger
        Text {
            id: count
            anchors.centerIn: parent
            text: badge.title
            textFormat: Text.PlainText
            font: Theme.font.badge
            color: Theme.palette.text
        }
    }
    Rectangle {
        objectName: "badgeDot"
        visible: badge.title === ""
        anchors.verticalCenter: parent.verticalCenter
        width: 7
        height: 7
        radius: 3.5
        color: Theme.palette.danger
    }
}
