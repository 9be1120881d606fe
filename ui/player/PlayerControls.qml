import QtQuick
import Brelt

// The controls over the video: the top bar, the transport row in the middle and the bottom bar,
// under a gradient that keeps white controls legible over bright pictures.
Item {
    id: controls
    property MpvPlayerController controller
    property PlayerScreenState screen
    // How far the bottom bar reaches up from the page's bottom edge.
    readonly property real bottomBarReach: bottomBar.height + bottomBar.anchors.bottomMargin

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#B3000000" }
            GradientStop { position: 0.22; color: "#00000000" }
            GradientStop { position: 0.62; color: "#00000000" }
            GradientStop { position: 1.0; color: "#CC000000" }
        }
    }

    // A click on an empty part hides the controls.
    MouseArea {
        anchors.fill: parent
        onClicked: controls.screen.toggleControls()
    }

    PlayerTopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        controller: controls.controller
        screen: controls.screen
    }

    // A failed stream has nothing to play or seek, and the failure panel's message sits where the
    // row would be drawn over it.
    PlayerTransport {
        anchors.centerIn: parent
        controller: controls.controller
        visible: controls.controller !== null && !controls.controller.hasError
    }

    PlayerBottomBar {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: 16
        controller: controls.controller
        screen: controls.screen
    }
}
