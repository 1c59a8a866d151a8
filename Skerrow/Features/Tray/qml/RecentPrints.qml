import QtQuick
import Skerrow.Design

// The newest screenshots as a row of small pictures: a click opens one in its application, a drag hands over
// its contents. Draws nothing at all while there are none.
Item {
    id: strip

    // [{path, name, compact, full}], newest first.
    property var prints: []
    property bool compact: false
    readonly property int frameWidth: compact ? 44 : 64
    readonly property int frameHeight: compact ? 28 : 40

    signal openRequested(string path)
    signal dragRequested(string path)

    visible: prints.length > 0
    implicitWidth: visible ? row.contentWidth : 0
    implicitHeight: visible ? frameHeight : 0

    ListView {
        id: row
        objectName: "recentPrintsRow"
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: strip.prints
        // The pictures open and drag through the strip; the linter of this Qt cannot follow ids into a delegate.
        // qmllint disable unqualified
        delegate: IslandButton {
            id: print
            required property var modelData
            objectName: "recentPrint"
            width: strip.frameWidth
            height: strip.frameHeight
            Accessible.name: qsTr("Abrir %1").arg(modelData.name)
            onClicked: strip.openRequested(modelData.path)

            contentItem: Item {
                implicitWidth: strip.frameWidth
                implicitHeight: strip.frameHeight
                // Shows until the picture is read, and stays where it cannot be.
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: Theme.palette.surface
                }
                Image {
                    objectName: "printPicture"
                    anchors.fill: parent
                    source: strip.compact ? print.modelData.compact : print.modelData.full
                    sourceSize.width: strip.frameWidth * 2
                    sourceSize.height: strip.frameHeight * 2
                    asynchronous: true
                    cache: false
                    smooth: true
                }
            }
            DragHandler {
                target: null
                onActiveChanged: if (active) strip.dragRequested(print.modelData.path)
            }
            IslandHelp { text: print.modelData.name }
        }
        // qmllint enable unqualified
    }
}
