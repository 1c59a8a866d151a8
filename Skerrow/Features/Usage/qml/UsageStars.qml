import QtQuick
import Skerrow.Design

// Five small stars beside a usage percentage in the season looks, lit at 20, 40, 60, 80 and 95 %; all five lit
// fade between full and 0.55 every 1.6 s unless motion is reduced. Gold in the christmas look.
Row {
    id: stars

    // How many are lit (`wantedStars` of the percentage).
    property int lit: 0
    readonly property bool christmas: Theme.season === "christmas"
    readonly property bool pulse: lit >= 5 && !Theme.reduceMotion

    spacing: 1
    // The percentage beside the stars speaks for them.
    Accessible.ignored: true

    SequentialAnimation on opacity {
        id: fade
        running: stars.pulse && stars.visible
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.55; duration: 1600; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.55; to: 1; duration: 1600; easing.type: Easing.InOutQuad }
        onRunningChanged: if (!running) stars.opacity = 1
    }

    component Star: SymbolIcon {
        property bool lit: false
        property bool christmas: false
        objectName: "usageStar"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        name: "star.fill"
        pointSize: 8
        color: !lit ? Theme.palette.viceStarOff : christmas ? Theme.palette.xmasGold : Theme.palette.viceStar
    }

    Star { lit: stars.lit > 0; christmas: stars.christmas }
    Star { lit: stars.lit > 1; christmas: stars.christmas }
    Star { lit: stars.lit > 2; christmas: stars.christmas }
    Star { lit: stars.lit > 3; christmas: stars.christmas }
    Star { lit: stars.lit > 4; christmas: stars.christmas }
}
