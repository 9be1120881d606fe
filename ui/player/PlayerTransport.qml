import QtQuick
import Brelt

// Replay 10 s, play or pause, forward 10 s; live streams have only play or pause.
Row {
    id: transport
    property MpvPlayerController controller
    readonly property bool onDemand: controller !== null && !controller.isLive

    spacing: 36

    TransportButton {
        objectName: "playerReplay"
        visible: transport.onDemand
        anchors.verticalCenter: parent.verticalCenter
        icon: "replay_10"
        onTap: transport.controller.seekBy(-10000)
    }
    TransportButton {
        objectName: "playerPlayPause"
        large: true
        anchors.verticalCenter: parent.verticalCenter
        icon: transport.controller && transport.controller.playing ? "pause" : "play"
        onTap: transport.controller.togglePlayPause()
    }
    TransportButton {
        objectName: "playerForward"
        visible: transport.onDemand
        anchors.verticalCenter: parent.verticalCenter
        icon: "forward_10"
        onTap: transport.controller.seekBy(10000)
    }
}
