import QtQuick
import Brelt

// A dimmed picture with a spinner while the player buffers and nothing else holds the middle;
// clicks pass through.
Rectangle {
    objectName: "bufferingPanel"
    property PlayerScreenState screen

    visible: screen !== null && screen.centre === PlayerScreenState.Buffering
    color: "#73000000"

    Column {
        objectName: "bufferingContent"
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
