import QtQuick
import Skerrow.Design

// The preview's large capsule button: it takes the width it is given; light when primary.
IslandButton {
    id: pill

    property string title
    property string symbol
    property bool primary: false

    objectName: "pill_" + title
    Accessible.name: title
    implicitHeight: 36
    // The capsule fills the button, whatever width it is given.
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    contentItem: PillFace {
        title: pill.title
        symbol: pill.symbol
        primary: pill.primary
    }
}
