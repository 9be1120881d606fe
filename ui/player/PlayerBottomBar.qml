import QtQuick
import Brelt

// The seek bar, or the live row, above the action row.
Column {
    id: bar
    property MpvPlayerController controller
    property PlayerScreenState screen
    readonly property bool live: controller !== null && controller.isLive

    spacing: 8

    SeekBar {
        visible: !bar.live
        width: parent.width
        controller: bar.controller
    }
    Row {
        objectName: "playerLiveRow"
        visible: bar.live
        spacing: 8
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "broadcast"; color: Theme.danger; size: 20 }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("live.live_badge")
            size: 14
            font.weight: Font.Bold
        }
    }
    PlayerActionRow {
        anchors.horizontalCenter: parent.horizontalCenter
        controller: bar.controller
        screen: bar.screen
    }
}
