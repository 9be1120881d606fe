import QtQuick
import Brelt

// The slow-connection card across the top while buffering has lasted too long; clicks pass through.
Item {
    id: panel
    objectName: "connectionPanel"
    property MpvPlayerController controller

    visible: controller !== null && controller.phase === PlaybackPhase.PlaybackPhase.stalled

    Rectangle {
        objectName: "connectionCard"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        anchors.topMargin: 76
        height: line.implicitHeight + 24
        radius: 10
        color: "#E6101222"
        border.width: 1
        border.color: Theme.danger

        Row {
            id: line
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 32
            spacing: 12
            AppIcon { id: wifi; anchors.verticalCenter: parent.verticalCenter; name: "wifi_off"; color: Theme.danger; size: 22 }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - wifi.width - parent.spacing
                text: qsTr("player.poor_connection")
                size: 15
                wrapMode: Text.WordWrap
            }
        }
    }
}
