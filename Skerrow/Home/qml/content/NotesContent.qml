import QtQuick
import Skerrow.Home
import Skerrow.Home.Cards

// The quick-note card of the Home grid; the grid sizes and clips it.
NoteCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.noteCard : null
    interactive: home ? !home.editing : false
}
