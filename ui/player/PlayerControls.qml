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

    // A click on an empty part hides the controls. Over the failure panel the clicks are the
    // panel's: its buttons lie beneath this layer.
    MouseArea {
        objectName: "playerControlsClickArea"
        anchors.fill: parent
        enabled: controls.screen !== null && controls.screen.centre !== PlayerScreenState.Failure
        onClicked: controls.screen.toggleControls()
    }

    PlayerTopBar {
        id: topBar
        objectName: "playerTopBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        controller: controls.controller
        screen: controls.screen
    }

    // A scrim under the transport row: the white buttons stay legible over the brightest picture.
    Rectangle {
        objectName: "playerTransportScrim"
        anchors.centerIn: transport
        width: transport.width + 72
        height: transport.height + 36
        radius: height / 2
        color: "#99000000"
        visible: transport.visible
    }

    // The middle holds one thing at a time: the row gives way to the failure panel, the volume box
    // and the buffering spinner.
    PlayerTransport {
        id: transport
        objectName: "playerTransport"
        anchors.centerIn: parent
        controller: controls.controller
        visible: controls.screen !== null && controls.screen.centre === PlayerScreenState.Transport
    }

    PlayerBottomBar {
        id: bottomBar
        objectName: "playerBottomBar"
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
