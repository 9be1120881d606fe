import QtQuick
import Brelt

// A dimmed picture with a spinner while the player buffers; clicks pass through.
Rectangle {
    objectName: "bufferingPanel"
    property MpvPlayerController controller

    visible: controller !== null && controller.buffering
    color: "#73000000"

    Column {
        anchors.centerIn: parent
        spacing: 14
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 48
            stroke: 4
            color: Theme.accent
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("player.buffering")
            size: 16
        }
    }
}
