import QtQuick
import Skerrow.Design
import Skerrow.Island

// One activity in the closed island's right wing, drawn in the form of its kind (the face model names it), with
// the platform's tooltip and one spoken label. Untrusted texts are plain and cut at the end.
Item {
    id: root

    // The face model's item; a default one draws nothing.
    property wingItem item
    readonly property string form: item.form
    readonly property string symbol: item.symbol
    readonly property string title: item.title
    readonly property string detail: item.detail
    readonly property bool hasDetail: item.hasDetail
    readonly property string tooltip: item.tooltip
    readonly property string label: item.label
    readonly property bool hasLabel: item.hasLabel
    readonly property int count: item.count
    readonly property real level: item.level
    readonly property bool mic: item.mic
    readonly property bool camera: item.camera
    readonly property bool hasCard: item.hasCard
    readonly property string badge: item.badge
    readonly property bool showBadge: item.showBadge
    readonly property bool showCount: item.showCount
    readonly property string icon: item.icon
    readonly property string thumbnail: item.thumbnail
    readonly property string mood: item.mood
    readonly property int tone: item.tone
    readonly property real room: item.room
    readonly property color toneColour: item.present ? Theme.palette.tones[item.tone] : Theme.palette.text2

    implicitWidth: form === "nothing" ? 0 : Math.min(content.implicitWidth, room)
    implicitHeight: 20
    clip: true

    Accessible.role: Accessible.StaticText
    Accessible.name: hasLabel ? label : ""
    Accessible.ignored: form === "nothing"

    HoverHandler { id: hover }
    HoverTip {
        anchors.fill: parent
        shown: hover.hovered
        text: root.tooltip
    }

    component ToneDisc: Rectangle {
        property string symbol: ""
        width: 20
        height: 20
        radius: 10
        SymbolIcon {
            anchors.centerIn: parent
            name: parent.symbol
            color: Theme.palette.onAccent
            pointSize: Theme.font.badge.pixelSize
        }
    }
    component Line: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        color: Theme.palette.text
        font: Theme.font.caption
    }

    // Made the first time the wing holds an activity; each form's own view the first time it takes that form.
    // The linter of this Qt cannot follow ids into a component.
    // qmllint disable unqualified
    MadeWhenWanted {
        id: content
        wanted: root.form !== "nothing"
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: Row {
            spacing: root.form === "code" || root.form === "battery" || root.form === "weather" ? 4
                   : root.form === "agents" ? 5 : 6

            MadeWhenWanted {
                wanted: root.form === "attention"
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: AttentionBadge {
                    count: root.count
                    tooltip: root.tooltip
                }
            }
            MadeWhenWanted {
                wanted: root.form === "volume"
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: VolumeHUDView {
                    symbol: root.symbol
                    level: root.level
                }
            }
            MadeWhenWanted {
                wanted: root.form === "privacy"
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: PrivacyDotsView {
                    mic: root.mic
                    camera: root.camera
                }
            }
            MadeWhenWanted {
                wanted: root.form === "appBadge"
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: AppBadgeView {
                    title: root.title
                    icon: root.icon
                }
            }
            MadeWhenWanted {
                wanted: root.form === "notification"
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: NotificationWingView {
                    title: root.title
                    hasCard: root.hasCard
                    room: root.room
                    icon: root.icon
                }
            }

            // The newest screenshot, cut to fill its frame with rounded corners by its image provider.
            Image {
                objectName: "screenshotThumbnail"
                visible: root.form === "screenshot" && root.thumbnail !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? 30 : 0
                height: 20
                // Twice the frame, sharp on dense screens too.
                sourceSize.width: 60
                sourceSize.height: 40
                source: visible ? root.thumbnail : ""
                cache: false
            }

            // Generic, alert and usage-alert rows: the tone disc, then the texts.
            ToneDisc {
                visible: (root.form === "generic" || root.form === "alert") && root.symbol !== ""
                         || root.form === "usageAlert"
                anchors.verticalCenter: parent.verticalCenter
                symbol: root.form === "usageAlert" && root.symbol === "" ? "exclamationmark" : root.symbol
                color: root.toneColour
            }
            // The agents' badge goes first.
            Line {
                objectName: "agentsBadge"
                visible: root.form === "agents" && root.showBadge
                anchors.verticalCenter: parent.verticalCenter
                text: root.badge
                color: Theme.palette.warning
                font: Theme.font.wingLabel
            }
            AgentStatusGlyph {
                visible: root.form === "agents" && mood !== "idle"
                anchors.verticalCenter: parent.verticalCenter
                mood: root.mood
            }
            SymbolIcon {
                visible: root.form === "code"
                         || (root.form === "battery" || root.form === "weather") && root.symbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: root.form === "code" && root.symbol === "" ? "key.fill" : root.symbol
                color: root.form === "code" ? Theme.palette.accent : root.form === "battery" ? root.toneColour
                                                                                             : Theme.palette.text
                pointSize: root.form === "weather" ? Theme.font.caption.pixelSize : Theme.font.badge.pixelSize
            }
            Line {
                objectName: "wingTitle"
                visible: "|generic|alert|usageAlert|code|screenshot|timer|agents|battery|weather|"
                             .includes("|" + root.form + "|")
                         && !(root.form === "agents" && (!root.showCount || root.title === ""))
                         && !(root.form === "alert" && narrow.active && root.hasDetail)
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(root.room - x, 0))
                text: root.title
                color: root.form === "timer" ? Qt.rgba(Theme.palette.timer.r, Theme.palette.timer.g,
                                                       Theme.palette.timer.b, root.tone === 6 ? 1 : 0.6)
                     : root.form === "agents" ? root.toneColour : Theme.palette.text
                font.family: root.form === "timer" ? Theme.font.timerWing.family
                           : root.form === "weather" ? Theme.font.headline.family
                           : root.form === "agents" ? Theme.font.wingCount.family : Theme.font.caption.family
                font.pixelSize: root.form === "timer" ? Theme.font.timerWing.pixelSize
                              : root.form === "weather" ? Theme.font.headline.pixelSize
                              : root.form === "battery" ? Theme.font.badge.pixelSize
                              : root.form === "agents" ? Theme.font.wingCount.pixelSize : Theme.font.caption.pixelSize
                font.weight: root.form === "screenshot" ? Font.Normal : Font.DemiBold
                fontSizeMode: root.form === "timer" ? Text.HorizontalFit : Text.FixedSize
                minimumPixelSize: Math.round(Theme.font.timerWing.pixelSize * 0.7)
            }
            Line {
                // The alert's wide row: the detail after a middle dot, or, when the wide row does not fit, the
                // narrow row's detail alone.
                visible: root.form === "alert" && root.hasDetail && !narrow.active
                anchors.verticalCenter: parent.verticalCenter
                text: "·"
                color: Theme.palette.text2
            }
            Line {
                visible: (root.form === "generic" || root.form === "alert") && root.hasDetail
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(root.room - x, 0))
                text: root.detail
                color: root.form === "alert" && narrow.active ? Theme.palette.text : Theme.palette.text2
                // Each part named: setting one part of the font alone would drop the caption's size.
                font.family: Theme.font.caption.family
                font.pixelSize: Theme.font.caption.pixelSize
                font.weight: root.form === "alert" && narrow.active ? Font.DemiBold : Font.Normal
                // A notice's word a little wider than the wing, in a wide desktop font, shrinks rather than being cut.
                fontSizeMode: root.form === "generic" ? Text.HorizontalFit : Text.FixedSize
                minimumPixelSize: Math.round(Theme.font.caption.pixelSize * 0.85)
            }

            // The alert's wide row is drawn only when it fits the room whole.
            QtObject {
                id: narrow
                readonly property real wide: (root.symbol !== "" ? 26 : 0) + titleMetrics.advanceWidth
                                             + (root.hasDetail ? 12 + dotMetrics.advanceWidth
                                                                     + detailMetrics.advanceWidth
                                                               : 0)
                readonly property bool active: root.form === "alert" && wide > root.room
            }
            TextMetrics {
                id: titleMetrics
                font: Theme.font.caption
                text: root.form === "alert" ? root.title : ""
            }
            TextMetrics {
                id: dotMetrics
                font: Theme.font.caption
                text: "·"
            }
            TextMetrics {
                id: detailMetrics
                font: Theme.font.caption
                text: root.form === "alert" && root.hasDetail ? root.detail : ""
            }
        }
    }
    // qmllint enable unqualified
}
