import QtQuick
import Skerrow.Notifications

// The code on show above the open island's page; without one it takes no room.
Item {
    id: root

    property MessagesCodeService otp: null
    readonly property bool showing: otp !== null && otp.code.length > 0

    implicitHeight: showing ? content.implicitHeight : 0
    visible: showing

    // Made only while a code shows: most open islands have none.
    Loader {
        id: content
        width: root.width
        active: root.showing
        // The linter of this Qt cannot follow ids into a component.
        // qmllint disable unqualified
        sourceComponent: OneTimeCodeBannerContent {
            code: root.otp ? root.otp.code : ""
            copied: root.otp ? root.otp.copied : false
            onCopy: root.otp.copy()
            onDismiss: root.otp.dismiss()
        }
        // qmllint enable unqualified
    }
}
