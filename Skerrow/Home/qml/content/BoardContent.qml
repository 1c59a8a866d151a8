import QtQuick
import Skerrow.Home
import Skerrow.Home.Cards

// The notes board card of the Home grid; the grid sizes and clips it.
NotesBoardCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.notesBoard : null
    interactive: home ? !home.editing : false
}
