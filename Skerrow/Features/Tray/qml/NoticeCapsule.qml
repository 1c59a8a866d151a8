import QtQuick
import Skerrow.Design

// The result of tray work: a spinner (or the zip's share done) while it runs, a tick or a cross after.
Rectangle {
    id: capsule

    property string text
    // "working", "success" or "failure".
    property string kind
    // 0 to 1 while a zip runs; -1 otherwise.
    property real progress: -1

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 28
    radius: height / 2
    color: Theme.palette.cardStrong
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        width: capsule.width - 24
        spacing: 8

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            SymbolIcon {
                objectName: "noticeMark"
                visible: capsule.kind !== "working"
                anchors.fill: parent
                name: capsule.kind === "success" ? "checkmark.circle.fill" : "xmark.circle.fill"
                pointSize: 14
                color: capsule.kind === "success" ? Theme.palette.success : Theme.palette.danger
            }
            // A small ring, turning only while work runs and the capsule is seen.
            Rectangle {
                id: spinner
                visible: capsule.kind === "working"
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Theme.palette.text3
                Rectangle {
                    width: 4
                    height: 4
                    radius: 2
                    x: parent.width / 2 - 2
                    color: Theme.palette.text
                }
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                    running: spinner.visible && capsule.visible && !Theme.reduceMotion
                }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.width - 22 - (percent.visible ? percent.implicitWidth + 8 : 0))
            text: capsule.text
            textFormat: Text.PlainText
            font: Theme.font.caption
            color: Theme.palette.text2
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: percent
            objectName: "noticeProgress"
            visible: capsule.kind === "working" && capsule.progress >= 0
            anchors.verticalCenter: parent.verticalCenter
            text: Math.round(capsule.progress * 100) + " %"
            textFormat: Text.PlainText
            font: Theme.font.caption
            color: Theme.palette.text3
        }
    }
}
