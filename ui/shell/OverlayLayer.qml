import QtQuick
import Brelt

// Dialogs and sheets over the pages, bottom first, and the notice and toast at the bottom.
Item {
    id: layer

    Repeater {
        model: Overlays.overlays

        // Each overlay hands the focus back when it closes.
        delegate: OverlayFocusScope {
            id: overlay
            required property int overlayId
            required property int kind
            required property url component
            required property var properties
            required property real barrierOpacity

            // Arrow traversal stays inside the open dialog or sheet.
            property bool focusBoundary: true

            anchors.fill: parent
            focus: true

            Rectangle {
                id: barrier
                objectName: "overlayBarrier"
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, overlay.barrierOpacity)
                opacity: 0
                NumberAnimation { target: barrier; property: "opacity"; from: 0; to: 1; duration: 150; running: true }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Overlays.dismissByBarrier(overlay.overlayId)
                }
            }

            Loader {
                id: content
                focus: true
                anchors.centerIn: overlay.kind === Overlays.Dialog ? parent : undefined
                anchors.bottom: overlay.kind === Overlays.Sheet ? parent.bottom : undefined
                anchors.horizontalCenter: parent.horizontalCenter
                Component.onCompleted: setSource(overlay.component, overlay.properties)
                // Dialogs fade and grow in, sheets rise from the bottom edge.
                opacity: 0
                NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: 150; running: true }
                transform: Translate {
                    NumberAnimation on y {
                        from: overlay.kind === Overlays.Sheet ? 48 : 8
                        to: 0
                        duration: 200
                        easing.type: Easing.Bezier
                        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                    }
                }
            }
        }
    }

    // The notice slides in from the bottom edge over 200 ms each time a new one shows.
    NoticeBar {
        id: notice
        objectName: "noticeBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Overlays.noticeLift
        // The notice and the toast are maps; qmllint knows no keys of a map.
        title: Overlays.notice.title ?? "" // qmllint disable type
        message: Overlays.notice.message ?? "" // qmllint disable type
        visible: message.length > 0 || title.length > 0
        transform: Translate { id: noticeSlide }
        NumberAnimation {
            id: noticeSlideIn
            target: noticeSlide
            property: "y"
            from: 64
            to: 0
            duration: 200
            easing.type: Easing.Bezier
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
        Connections {
            target: Overlays
            function onNoticeChanged() {
                if (notice.visible)
                    noticeSlideIn.restart()
            }
        }
    }

    NoticeBar {
        objectName: "toastBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // Above a notice that shows at the same time, else in its place at the bottom.
        anchors.bottomMargin: notice.visible ? Overlays.noticeLift + notice.height + 12 : Overlays.noticeLift
        message: Overlays.toast.message ?? "" // qmllint disable type
        visible: message.length > 0
    }
}
