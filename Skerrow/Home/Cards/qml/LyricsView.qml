import QtQuick
import Skerrow.Design
import Skerrow.Home.Cards

// Three lines of the lyrics, the current one between the previous and the next. The player is read a second or
// more apart, so between reads the position is reckoned from the last read, four times a second while playing.
Item {
    id: view

    property LyricsModel model
    /// The position last read, in seconds, and whether the track plays.
    property real position: 0
    property bool playing: false

    property real anchorPosition: 0
    property double anchorTime: 0
    property real estimate: 0
    // Through `hasLines`: its signal also comes with each new track's lines.
    readonly property var rows: model && model.hasLines !== undefined ? model.rows(estimate) : []

    objectName: "lyricsView"
    implicitHeight: rowsColumn.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: model && model.hasLines ? model.lineAt(position) : ""

    function reanchor() {
        anchorPosition = position
        anchorTime = Date.now()
        estimate = position
    }
    onPositionChanged: reanchor()
    onPlayingChanged: reanchor()
    onVisibleChanged: if (visible) reanchor()
    Component.onCompleted: reanchor()

    Timer {
        interval: 250
        repeat: true
        running: view.playing && view.visible
        onTriggered: view.estimate = view.anchorPosition + (Date.now() - view.anchorTime) / 1000
    }

    component LyricRow: Text {
        property int slot
        property var rows: []
        readonly property bool current: slot === 1
        text: rows.length === 3 ? rows[slot].text : " "
        font: current ? Theme.font.title : Theme.font.caption
        fontSizeMode: current ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.round(Theme.font.title.pixelSize * 0.75)
        color: current ? Theme.palette.text : Theme.palette.text3
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }

    // Only three rows, however long the lyrics.
    Column {
        id: rowsColumn
        width: parent.width
        spacing: 2
        LyricRow { objectName: "lyricRow_0"; slot: 0; rows: view.rows; width: rowsColumn.width }
        LyricRow { objectName: "lyricRow_1"; slot: 1; rows: view.rows; width: rowsColumn.width }
        LyricRow { objectName: "lyricRow_2"; slot: 2; rows: view.rows; width: rowsColumn.width }
    }
}
