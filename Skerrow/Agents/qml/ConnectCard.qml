import QtQuick
import Skerrow.Design
import Skerrow.Agents

// The Sessions tab's invitation to connect Claude Code's hooks, or to update them: a full card, or a one-line
// strip above the sessions. A copy of the app that cannot install points to another installed copy instead.
Item {
    id: root

    property SessionsPageModel page: null
    property bool compact: false
    readonly property var texts: page ? page.connect : ({})
    readonly property bool canInstall: page ? page.canInstall : false
    readonly property string installed: page ? page.installedCopy : ""

    implicitHeight: compact ? Math.max(28, strip.implicitHeight) : full.implicitHeight
    implicitWidth: 400

    component AccentButton: IslandButton {
        id: button
        property string title
        Accessible.name: title
        property real sidePadding: 12
        property real buttonHeight: 28
        contentItem: CapsuleLabel {
            title: button.title
            sidePadding: button.sidePadding
            capsuleHeight: button.buttonHeight
            labelFont: Theme.font.headline
        }
    }

    // Another installed copy to open, or the hint to find one.
    component OpenInstalledOrHint: Item {
        id: other
        property string installed
        property var texts: ({})
        property real maxWidth: 400
        signal openRequested()
        implicitWidth: installed.length > 0 ? openButton.implicitWidth : hint.implicitWidth
        implicitHeight: installed.length > 0 ? openButton.implicitHeight : hint.implicitHeight
        AccentButton {
            id: openButton
            objectName: "openInstalled"
            visible: other.installed.length > 0
            title: other.texts.openInstalled || ""
            onClicked: other.openRequested()
            IslandHelp { text: other.texts.hint || "" }
        }
        Text {
            id: hint
            objectName: "installHint"
            visible: other.installed.length === 0
            width: Math.min(implicitWidth, other.maxWidth)
            text: other.texts.hint || ""
            font: Theme.font.caption
            color: Theme.palette.text2
            wrapMode: Text.Wrap
            maximumLineCount: 2
            textFormat: Text.PlainText
        }
    }

    Column {
        id: full
        objectName: "connectFull"
        visible: !root.compact
        anchors { left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
        spacing: 12

        Text {
            objectName: "connectTitle"
            width: parent.width
            text: root.texts.title || ""
            font: Theme.font.title
            color: Theme.palette.text
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            width: Math.min(implicitWidth, 420, parent.width)
            text: root.texts.explanation || ""
            font: Theme.font.body
            color: Theme.palette.text2
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            objectName: "connectError"
            visible: text.length > 0
            width: parent.width
            text: root.page ? root.page.lastError : ""
            font: Theme.font.caption
            color: Theme.palette.danger
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        AccentButton {
            objectName: "connectButton"
            visible: root.canInstall
            title: root.texts.button || ""
            sidePadding: 16
            buttonHeight: 32
            onClicked: root.page.installHooks()
            IslandHelp { text: root.texts.help || "" }
        }
        Text {
            visible: root.canInstall
            width: Math.min(implicitWidth, 420, parent.width)
            text: root.texts.caption || ""
            font: Theme.font.caption
            color: Theme.palette.text3
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        OpenInstalledOrHint {
            visible: !root.canInstall
            installed: root.installed
            texts: root.texts
            maxWidth: root.width
            onOpenRequested: root.page.openInstalledCopy()
        }
    }

    Row {
        id: strip
        objectName: "connectStrip"
        visible: root.compact
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 12

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "terminal"
            pointSize: Theme.font.iconM.pixelSize
            color: Theme.palette.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, strip.width - 2 * strip.spacing - Theme.font.iconM.pixelSize - stripAction.width - 8)
            text: root.texts.stripTitle || ""
            font: Theme.font.headline
            color: Theme.palette.text
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            IslandHelp { text: root.texts.stripHelp || "" }
        }
        Item {
            id: stripAction
            anchors.verticalCenter: parent.verticalCenter
            width: root.canInstall ? stripButton.implicitWidth : stripHint.implicitWidth
            height: Math.max(28, root.canInstall ? stripButton.implicitHeight : stripHint.implicitHeight)
            AccentButton {
                id: stripButton
                objectName: "stripConnect"
                visible: root.canInstall
                anchors.verticalCenter: parent.verticalCenter
                title: root.texts.stripButton || ""
                onClicked: root.page.installHooks()
            }
            OpenInstalledOrHint {
                id: stripHint
                visible: !root.canInstall
                anchors.verticalCenter: parent.verticalCenter
                installed: root.installed
                texts: root.texts
                maxWidth: root.width / 2
                onOpenRequested: root.page.openInstalledCopy()
            }
        }
    }
}
