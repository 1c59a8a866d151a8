import QtQuick
import QtQuick.Controls.Basic

// A page of settings: its groups one under the other, scrolling when they do not fit.
ScrollView {
    id: form

    default property alias groups: column.data

    clip: true
    contentWidth: availableWidth

    Column {
        id: column
        x: 20
        width: form.availableWidth - 40
        topPadding: 16
        bottomPadding: 20
        spacing: 20
    }
}
