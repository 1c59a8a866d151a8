import QtQuick
import Skerrow.Island

// The Sessions page: the agents' own view of the page model that the island model carries. It is loaded by its
// address, so a copy of the island without that model (a preview, a test) needs nothing of it.
Item {
    id: wrapper

    // The island model, which every page is given.
    property IslandSurface model: null
    readonly property var page: model && model.pages ? model.pages.sessions : null

    Loader {
        id: view
        objectName: "agentsSessionsPage"
        anchors.fill: parent
    }
    onPageChanged: {
        if (page) view.setSource("qrc:/qt-project.org/imports/Skerrow/Agents/qml/SessionsPage.qml", { page: page })
        else view.setSource("")
    }
}
