pragma Singleton
import QtQuick

// Type helpers the cards share.
QtObject {
    // A theme font with the 0.1 tracking of secondary lines.
    function tracked(font) {
        return Qt.font({ family: font.family, pixelSize: font.pixelSize, weight: font.weight, letterSpacing: 0.1 })
    }
}
