import QtQuick
import Skerrow.Settings

// The rows of a list of applications, each with its "Remover", and the button that adds one.
Column {
    id: rows

    property AppIdentifierList list: null
    /// Put before each name.
    property string prefix
    property string addTitle

    Repeater {
        model: rows.list ? rows.list.rows : []
        // The rows act on the list, which lives outside them.
        // qmllint disable unqualified
        delegate: SettingsRow {
            id: app

            required property var modelData

            objectName: "app-" + modelData.id
            width: rows.width
            title: rows.prefix + modelData.name
            SettingsButton {
                objectName: "remove"
                text: qsTr("Remover")
                onClicked: rows.list.remove(app.modelData.id)
            }
        }
    }
    Item {
        width: rows.width
        height: add.implicitHeight + 12
        SettingsButton {
            id: add
            objectName: "addApp"
            anchors.verticalCenter: parent.verticalCenter
            text: rows.addTitle
            onClicked: if (rows.list) rows.list.choose()
        }
    }
}
