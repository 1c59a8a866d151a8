import QtQuick
import Skerrow.Design
import Skerrow.Camera

// The mirror's Home card at rest: the lens, "Espelho", and what a tap does by the camera access.
IslandButton {
    id: card

    property CameraService camera
    property bool fillHeight: true
    readonly property string access: camera ? camera.access : "notDetermined"
    readonly property bool wide: width >= 160
    property real capsuleWidth: 0
    // Granted yet without a camera: no promise of a picture; a narrow card says it in fewer words.
    readonly property string hint: access === "granted" ? (camera && !camera.hasCamera
                                                           ? (wide ? qsTr("Nenhuma câmera encontrada") : qsTr("Sem câmera"))
                                                           : qsTr("Toque para se ver"))
                                   : access === "denied" ? qsTr("Sem acesso à câmera") : qsTr("Precisa da câmera")
    readonly property string actionCaption: access === "granted" ? ""
                                     : access === "denied" ? qsTr("Abrir Ajustes") : qsTr("Permitir")

    // Opens the mirror on Home.
    signal openRequested()

    objectName: "mirrorCard"
    Accessible.name: qsTr("Espelho")
    onClicked: {
        if (access === "notDetermined") {
            camera.requestAccess()
            if (camera.access === "granted") openRequested()
        }
        else if (access === "granted") openRequested()
        else camera.openSettings()
    }
    // The grid gives the card its size.
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0

    component Lens: Rectangle {
        width: 32
        height: 32
        radius: 16
        color: Theme.palette.cameraControl
        border.width: 1
        border.color: Theme.palette.cameraControlStroke
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: Theme.palette.surfaceHover
        }
    }
    component ActionCapsule: Rectangle {
        id: capsuleBox
        property string caption
        implicitWidth: actionText.implicitWidth + 24
        implicitHeight: actionText.implicitHeight + 12
        radius: height / 2
        color: Theme.palette.cardStrong
        Text {
            id: actionText
            anchors.centerIn: parent
            text: capsuleBox.caption
            font: Theme.font.captionBold
            color: Theme.palette.text
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(font.pixelSize * 0.8)
        }
    }

    contentItem: Rectangle {
        radius: 16
        color: Theme.palette.card
        implicitHeight: card.fillHeight || !card.wide ? 0 : 48

        Column {
            visible: !card.wide
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 8
            Lens { anchors.horizontalCenter: parent.horizontalCenter }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Espelho")
                font: Theme.font.headlineL
                color: Theme.palette.text
                elide: Text.ElideRight
            }
            Text {
                visible: card.access === "granted"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                text: card.hint
                font: Theme.font.secondary
                color: Theme.palette.text3
            }
            ActionCapsule {
                visible: card.access !== "granted"
                anchors.horizontalCenter: parent.horizontalCenter
                caption: card.actionCaption
            }
        }
        Row {
            visible: card.wide
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Lens { anchors.verticalCenter: parent.verticalCenter }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: card.width - 24 - 44 - (card.capsuleWidth > 0 ? card.capsuleWidth + 12 : 0)
                spacing: 2
                Text {
                    text: qsTr("Espelho")
                    font: Theme.font.captionBold
                    color: Theme.palette.text
                }
                Text {
                    objectName: "mirrorCardHint"
                    width: parent.width
                    text: card.hint
                    font: Theme.font.caption
                    color: Theme.palette.text2
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            ActionCapsule {
                visible: card.access !== "granted"
                anchors.verticalCenter: parent.verticalCenter
                caption: card.actionCaption
                onWidthChanged: card.capsuleWidth = visible ? width : 0
                onVisibleChanged: card.capsuleWidth = visible ? width : 0
            }
        }
    }
}
