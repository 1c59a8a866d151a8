import QtQuick
import Skerrow.Design

// The plan's further windows under the rings: per window its heading with the used share, the limit warning and
// the renewal, over a thin bar. They scroll when they do not fit.
Flickable {
    id: list

    // The page model's plan rows.
    property var rows: []

    objectName: "planRows"
    implicitHeight: column.implicitHeight
    contentWidth: width
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: list.width
        spacing: 12

        Repeater {
            model: list.rows
            delegate: PlanRow {
                required property var modelData
                width: parent ? parent.width : 0
                rowData: modelData
            }
        }
    }
}
