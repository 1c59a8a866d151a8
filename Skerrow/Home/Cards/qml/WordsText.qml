import QtQuick

// A text that wraps between words only. `fits` says whether each of its words is as narrow as its box: where one
// is wider, the card leaves the text out rather than break a word in two.
Text {
    id: words

    readonly property bool fits: {
        const parts = text.split(/\s+/)
        for (let i = 0; i < parts.length; ++i) {
            if (metrics.advanceWidth(parts[i]) > width + 0.5) return false
        }
        return true
    }

    visible: fits
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText

    FontMetrics {
        id: metrics
        font: words.font
    }
}
