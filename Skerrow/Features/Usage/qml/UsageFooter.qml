import QtQuick
import Skerrow.Design

// The line under the Usage tab's main card: where the figures come from and how fresh they are, with the
// actions that get the plan figures flowing.
Item {
    id: footer

    // "expired", "local" or "plan" (the page hides the footer for "none").
    property string kind: "plan"
    property string text
    property bool quiet: true
    property var texts: ({})

    signal openTerminal()
    signal showPlan()
    signal refresh()

    objectName: "usageFooter"
    implicitHeight: Math.max(28, message.implicitHeight)

    component TextButton: IslandButton {
        id: button
        property string title
        property string help
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Accessible.name: title
        contentItem: Text {
            text: button.title
            font: Theme.font.caption
            color: Theme.palette.text
            textFormat: Text.PlainText
        }
        IslandHelp { text: button.help }
    }

    Row {
        id: lead
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        SymbolIcon {
            objectName: "footerWarning"
            anchors.verticalCenter: parent.verticalCenter
            visible: footer.kind === "expired"
            name: "exclamationmark.triangle"
            pointSize: Theme.font.caption.pixelSize
            color: Theme.palette.warning
            opacity: 0.85
            Accessible.role: Accessible.Graphic
            Accessible.name: footer.texts.warning !== undefined ? footer.texts.warning : ""
        }
        Text {
            id: message
            objectName: "footerText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, footer.width - trail.width - 8 - (footer.kind === "expired" ? 20 : 0))
            text: footer.text
            font: Theme.font.caption
            color: footer.quiet ? Theme.palette.text3 : Theme.palette.text2
            // The expired login's text may take two lines; every other one keeps to one.
            wrapMode: footer.kind === "expired" ? Text.WordWrap : Text.NoWrap
            maximumLineCount: footer.kind === "expired" ? 2 : 1
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }

    Row {
        id: trail
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        TextButton {
            objectName: "footerOpenTerminal"
            visible: footer.kind === "expired"
            title: footer.texts.openTerminal !== undefined ? footer.texts.openTerminal : ""
            help: footer.texts.openTerminalHelp !== undefined ? footer.texts.openTerminalHelp : ""
            onClicked: footer.openTerminal()
        }
        TextButton {
            objectName: "footerShowPlan"
            visible: footer.kind === "local"
            title: footer.texts.showPlan !== undefined ? footer.texts.showPlan : ""
            help: footer.texts.showPlanHelp !== undefined ? footer.texts.showPlanHelp : ""
            onClicked: footer.showPlan()
        }
        IslandButton {
            id: refreshButton
            objectName: "footerRefresh"
            anchors.verticalCenter: parent.verticalCenter
            visible: footer.kind === "expired" || footer.kind === "plan"
            width: 28
            height: 28
            Accessible.name: footer.texts.refresh !== undefined ? footer.texts.refresh : ""
            onClicked: footer.refresh()
            contentItem: Item {
                implicitWidth: 28
                implicitHeight: 28
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "arrow.clockwise"
                    pointSize: Theme.font.caption.pixelSize
                    color: Theme.palette.text2
                }
            }
            IslandHelp { text: refreshButton.Accessible.name }
        }
    }
}
