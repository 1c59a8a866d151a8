import QtQuick
import QtQuick.Templates as T
import Skerrow.Design

// The island's button: the caller's label brightens under the pointer, dims and shrinks while pressed, shows a
// focus ring on keyboard focus and is at least 44 × 44 points in touch mode. It adds no padding or fill.
T.AbstractButton {
    id: control

    readonly property bool touch: IslandEnvironment.touchMode
    readonly property real brightness: Theme.feedback.buttonBrightness(hovered, enabled)
    readonly property ThemeAnimation pressAnimation: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.press
    readonly property ThemeAnimation hoverAnimation: Theme.reduceMotion ? Theme.motion.reduced : Theme.motion.hover
    property real shownBrightness: brightness
    property real labelOpacity: Theme.feedback.buttonOpacity(pressed, enabled)
    property real labelScale: Theme.feedback.buttonScale(pressed, Theme.reduceMotion)
    // The brightened label where it is a picture; null elsewhere.
    readonly property BrightenedPicture picture: brightening.item as BrightenedPicture

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitWidth: touch ? Math.max(44, implicitContentWidth) : implicitContentWidth
    implicitHeight: touch ? Math.max(44, implicitContentHeight) : implicitContentHeight
    // The label keeps its own size, centred in the frame.
    leftPadding: Math.max(0, (width - implicitContentWidth) / 2)
    rightPadding: leftPadding
    topPadding: Math.max(0, (height - implicitContentHeight) / 2)
    bottomPadding: topPadding

    Behavior on shownBrightness {
        NumberAnimation { duration: control.hoverAnimation.duration; easing: control.hoverAnimation.easing }
    }
    Behavior on labelOpacity {
        NumberAnimation { duration: control.pressAnimation.duration; easing: control.pressAnimation.easing }
    }
    Behavior on labelScale {
        NumberAnimation { duration: control.pressAnimation.duration; easing: control.pressAnimation.easing }
    }

    Binding {
        target: control.contentItem
        property: "opacity"
        // A brightened picture stands in its place.
        value: control.picture && control.picture.covering ? 0 : control.labelOpacity
    }
    Binding {
        target: control.contentItem
        property: "scale"
        value: control.labelScale
    }

    // The label again, brightened, in place of the label itself.
    component Brightened: ShaderEffect {
        id: effect
        property Item label
        property real brightness: 0
        property variant source: ShaderEffectSource {
            sourceItem: effect.label
            hideSource: true
        }
        x: label ? label.x : 0
        y: label ? label.y : 0
        width: label ? label.width : 0
        height: label ? label.height : 0
        opacity: label ? label.opacity : 1
        scale: label ? label.scale : 1
        fragmentShader: "qrc:/Skerrow/Design/shaders/brightness.frag.qsb"
    }

    // Qt Quick's software adaptation draws no shaders: there a brightened picture of the label stands in.
    component Pictured: BrightenedPicture {
        x: label ? label.x : 0
        y: label ? label.y : 0
        width: label ? label.width : 0
        height: label ? label.height : 0
    }

    Loader {
        id: brightening
        active: control.shownBrightness > 0 && control.contentItem !== null
        visible: active
        sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? pictured : shaded
    }
    Component {
        id: shaded
        Brightened {}
    }
    Component {
        id: pictured
        Pictured {}
    }
    // The label's own opacity hides it under the picture, which takes what the label would show.
    Binding {
        target: control.picture
        property: "opacity"
        value: control.labelOpacity
        when: control.picture !== null
    }
    Binding {
        target: control.picture
        property: "scale"
        value: control.labelScale
        when: control.picture !== null
    }
    Binding {
        target: brightening.item
        property: "label"
        value: control.contentItem
        when: brightening.item !== null
    }
    Binding {
        target: brightening.item
        property: "brightness"
        value: control.shownBrightness
        when: brightening.item !== null
    }

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        z: 2
        radius: 12
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(Theme.palette.accent.r, Theme.palette.accent.g, Theme.palette.accent.b, 0.8)
        visible: control.visualFocus && control.enabled
    }
}
