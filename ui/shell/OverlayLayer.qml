import QtQuick
import Brelt.Core

// Dialogs and sheets over the pages, bottom first, and the notice and toast at the bottom.
Item {
    id: layer

    Repeater {
        model: Overlays.overlays

        delegate: FocusScope {
            id: overlay
            required property int overlayId
            required property int kind
            required property url component
            required property var properties

            anchors.fill: parent
            focus: true
            Component.onCompleted: forceActiveFocus()

            Rectangle {
                anchors.fill: parent
                color: "#99000000"
                MouseArea {
                    anchors.fill: parent
                    onClicked: Overlays.dismissByBarrier(overlay.overlayId)
                }
            }

            Loader {
                id: content
                focus: true
                anchors.centerIn: overlay.kind === Overlays.dialog ? parent : undefined
                anchors.bottom: overlay.kind === Overlays.sheet ? parent.bottom : undefined
                anchors.horizontalCenter: parent.horizontalCenter
                Component.onCompleted: setSource(overlay.component, overlay.properties)
            }
        }
    }

    NoticeBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        title: Overlays.notice.title ?? ""
        message: Overlays.notice.message ?? ""
        visible: message.length > 0 || title.length > 0
    }

    NoticeBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 96
        message: Overlays.toast.message ?? ""
        visible: message.length > 0
    }
}
