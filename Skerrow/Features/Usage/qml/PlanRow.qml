import QtQuick
import Skerrow.Design

// One further window of the plan: its heading with the used share, the stars of the season looks, the limit
// warning and the renewal, over a thin bar.
Column {
    id: block

    // The page model's plan row: id, heading, stars, starsShown, limit, limitText, renewal, fraction, fill.
    property var rowData: ({})

    objectName: "planRow_" + rowData.id
    spacing: 4

    function fillColour(name) {
        switch (name) {
        case "text2": return Theme.palette.text2
        case "danger": return Theme.palette.danger
        case "warning": return Theme.palette.warning
        }
        return Theme.palette.accent
    }

    Item {
        width: parent.width
        height: heading.implicitHeight

        Row {
            spacing: 6
            width: Math.min(implicitWidth, parent.width - renewal.width - 8)
            Text {
                id: heading
                objectName: "planRowHeading"
                width: Math.min(implicitWidth, parent.width - (stars.visible ? stars.width + 6 : 0)
                                - (limit.visible ? limit.width + 6 : 0))
                text: block.rowData.heading
                font: Theme.font.headline
                color: Theme.palette.text
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            UsageStars {
                id: stars
                anchors.verticalCenter: heading.verticalCenter
                visible: block.rowData.starsShown
                lit: block.rowData.stars
            }
            Row {
                id: limit
                objectName: "planRowLimit"
                anchors.baseline: heading.baseline
                visible: block.rowData.limit
                spacing: 3
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exclamationmark.triangle.fill"
                    pointSize: Theme.font.caption.pixelSize
                    color: Theme.palette.danger
                }
                Text {
                    text: block.rowData.limitText
                    font.family: Theme.font.caption.family
                    font.pixelSize: Theme.font.caption.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.palette.danger
                    textFormat: Text.PlainText
                }
            }
        }
        Text {
            id: renewal
            objectName: "planRowRenewal"
            anchors.right: parent.right
            anchors.baseline: parent.top
            anchors.baselineOffset: heading.baselineOffset
            visible: text.length > 0
            text: block.rowData.renewal
            font: Theme.font.caption
            color: Theme.palette.text3
            textFormat: Text.PlainText
        }
    }

    Item {
        objectName: "planRowBar"
        width: parent.width
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Theme.palette.track
        }
        Rectangle {
            objectName: "planRowFill"
            visible: width > 0
            width: parent.width * block.rowData.fraction
            height: 4
            radius: 2
            color: block.fillColour(block.rowData.fill)
        }
    }
}
