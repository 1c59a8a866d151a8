import QtQuick
import Skerrow.Design

// Up to five stars that grow with the agents' activity; at five they glow, unless motion is reduced. The
// christmas look shows sparkles instead.
Row {
    id: root

    property int count: 0
    property string label: ""
    readonly property bool christmas: Theme.season === "christmas"
    readonly property bool pulse: count >= 5 && !Theme.reduceMotion

    spacing: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    // 0.775 + 0.225 cos(2πt / 1.6): between 0.55 and 1 every 1.6 s, redrawn at most 20 times a second.
    Timer {
        interval: 50
        repeat: true
        running: root.pulse && root.visible
        onTriggered: root.opacity = 0.775 + 0.225 * Math.cos(2 * Math.PI * (Date.now() / 1000) / 1.6)
        onRunningChanged: if (!running) root.opacity = 1
    }

    component Star: SymbolIcon {
        property bool lit: false
        property bool christmas: false
        width: 9
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        name: christmas ? "sparkle" : "star.fill"
        pointSize: 8
        color: !lit ? Theme.palette.viceStarOff : christmas ? Theme.palette.xmasGold : Theme.palette.viceStar
    }

    Star { lit: root.count > 0; christmas: root.christmas }
    Star { lit: root.count > 1; christmas: root.christmas }
    Star { lit: root.count > 2; christmas: root.christmas }
    Star { lit: root.count > 3; christmas: root.christmas }
    Star { lit: root.count > 4; christmas: root.christmas }
}
