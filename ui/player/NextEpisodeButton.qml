import QtQuick
import Brelt

// The pill that starts the next entry near the end of an episode; shown whether or not the
// controls are.
FocusTile {
    id: button
    objectName: "playerNextEpisode"
    property MpvPlayerController controller

    visible: controller !== null && controller.upNext
    skipFocus: true
    glow: false
    radius: height / 2
    onTap: controller.playNext()

    Item {
        implicitWidth: content.implicitWidth + 40
        implicitHeight: 48
        PrimaryGradientFill {
            anchors.fill: parent
            radius: height / 2
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("player.next_episode")
                size: 15
                font.weight: Font.Bold
            }
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "skip_next"; size: 20 }
        }
    }
}
