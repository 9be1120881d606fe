import QtQuick
import Brelt

// The player route: the video over the whole black page, the status panels, the fading controls
// and the next-episode button. Laid out left to right in every language. The page keeps the
// keyboard; the overlay's buttons are worked with the pointer.
AppPage {
    id: page
    objectName: "playerScreen"

    required property MpvPlayerController controller

    readonly property alias playerState: screenState

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    PlayerScreenState {
        id: screenState
        controller: page.controller
        bottomBarReach: controls.bottomBarReach
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: keys
        objectName: "playerKeys"
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => event.accepted = screenState.handleKey(event.key, event.isAutoRepeat)
    }

    PlayerVideoView {
        anchors.fill: parent
        controller: page.controller
    }

    Item {
        id: overlay
        anchors.fill: parent
        visible: page.controller !== null

        // A single tap counts only once it cannot become a double tap any more.
        MouseArea {
            objectName: "playerTapLayer"
            anchors.fill: parent
            onClicked: singleTap.restart()
            onDoubleClicked: {
                singleTap.stop()
                page.controller.toggleFullscreen()
            }
            Timer {
                id: singleTap
                // Qt 6.4 describes Qt.styleHints to qmllint as a plain QObject.
                interval: Qt.styleHints.mouseDoubleClickInterval // qmllint disable type
                onTriggered: screenState.toggleControls()
            }
        }

        BufferingPanel { anchors.fill: parent; screen: screenState }
        ConnectionPanel { anchors.fill: parent; controller: page.controller }
        PlaybackErrorPanel { anchors.fill: parent; controller: page.controller; screen: screenState }
        VolumeOsd { anchors.fill: parent; controller: page.controller; screen: screenState }

        PlayerControls {
            id: controls
            objectName: "playerControls"
            anchors.fill: parent
            controller: page.controller
            screen: screenState
            // Shown, it takes every click over the page; hidden, the pointer goes straight through.
            enabled: screenState.controlsVisible
            visible: opacity > 0
            opacity: screenState.controlsVisible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }

        // Over the controls' gradient so it stays legible; it takes no clicks.
        SubtitleView {
            anchors.fill: parent
            controller: page.controller
            bottomOffset: screenState.controlsVisible ? controls.bottomBarReach + 16 : 48
            Behavior on bottomOffset { NumberAnimation { duration: 200 } }
        }

        NextEpisodeButton {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 32
            anchors.bottomMargin: 140
            controller: page.controller
        }
    }

    // Any movement of the pointer shows the controls; it is hidden with them.
    HoverHandler {
        property point last: Qt.point(-1, -1)
        cursorShape: screenState.controlsVisible ? Qt.ArrowCursor : Qt.BlankCursor
        onPointChanged: {
            const at = point.position
            if (at.x === last.x && at.y === last.y)
                return
            last = Qt.point(at.x, at.y)
            screenState.showControls()
        }
    }

    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => screenState.handleWheel(event.angleDelta.y)
    }

    Connections {
        target: screenState
        function onSheetClosed() { keys.forceActiveFocus() }
    }

    Component.onCompleted: keys.forceActiveFocus()
}
