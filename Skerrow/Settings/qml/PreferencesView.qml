import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design
import Skerrow.Island
import Skerrow.Settings

// The settings window's content: the sidebar of sections, and the page of the chosen one under the island
// preview where it has one.
Pane {
    id: root

    property PreferencesViewModel settings: null

    padding: 0
    palette.window: Theme.window.background
    palette.windowText: Theme.window.text
    palette.base: Theme.window.base
    palette.alternateBase: Theme.window.alternateBase
    palette.text: Theme.window.text
    palette.button: Theme.window.button
    palette.buttonText: Theme.window.text
    palette.brightText: Theme.window.text
    palette.highlight: Theme.palette.accent
    palette.highlightedText: Theme.palette.onAccent
    palette.light: Theme.window.lightShade
    palette.midlight: Theme.window.midlight
    palette.mid: Theme.window.mid
    palette.dark: "#8e8e93"
    palette.shadow: "#000000"
    palette.placeholderText: Theme.window.text3
    palette.toolTipBase: Theme.window.base
    palette.toolTipText: Theme.window.text
    background: Rectangle { color: Theme.window.background }

    SettingsSidebar {
        id: sidebar
        objectName: "sidebar"
        width: Math.max(215, Math.min(260, 220))
        height: root.height
        settings: root.settings
    }
    Rectangle {
        x: sidebar.width
        width: 1
        height: root.height
        color: Theme.window.separator
    }

    Item {
        id: detail
        objectName: "detail"
        x: sidebar.width + 1
        width: root.width - x
        height: root.height

        Text {
            id: pageTitle
            objectName: "pageTitle"
            x: 20
            y: 14
            text: root.settings ? root.settings.pageTitle : ""
            textFormat: Text.PlainText
            font: Theme.font.title
            color: Theme.window.text
        }

        IslandPreview {
            id: preview
            objectName: "preview"
            anchors.top: pageTitle.bottom
            anchors.topMargin: 6
            width: detail.width
            visible: root.settings ? root.settings.previewShown : false
            height: visible ? implicitHeight : 0
            model: root.settings ? root.settings.preview : null
            Behavior on height {
                NumberAnimation {
                    duration: (Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.settle).duration
                    easing: (Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.settle).easing
                }
            }
        }

        Item {
            id: pageHost
            objectName: "pageHost"
            anchors.top: preview.bottom
            anchors.bottom: parent.bottom
            width: detail.width
            clip: true

            property SettingsPageFrame current: null

            function show() {
                if (!root.settings) return
                if (current) current.leave()
                current = frame.createObject(pageHost, {
                    source: root.settings.pageSource,
                    pane: root.settings.pane,
                    preferences: root.settings.preferences,
                    forward: root.settings.forward
                })
            }

            Component {
                id: frame
                SettingsPageFrame {
                    anchors.fill: parent
                }
            }
            Connections {
                target: root.settings
                function onSectionChanged() { pageHost.show() }
            }
            Component.onCompleted: show()
        }
    }
}
