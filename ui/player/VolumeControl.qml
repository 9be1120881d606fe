import QtQuick
import Brelt

// The speaker icon (mute and restore) and a short volume slider.
Row {
    id: control
    property MpvPlayerController controller
    property PlayerScreenState screen
    readonly property real volume: controller ? Math.max(0, Math.min(1, controller.volume)) : 0

    spacing: 2

    OverlayIconButton {
        objectName: "playerVolumeIcon"
        anchors.verticalCenter: parent.verticalCenter
        icon: PlayerText.volumeIconName(control.volume)
        onTap: {
            control.screen.showControls()
            control.controller.toggleMute()
        }
    }
    MediaSlider {
        objectName: "playerVolumeSlider"
        anchors.verticalCenter: parent.verticalCenter
        width: 110
        value: control.volume
        onMoved: {
            control.screen.showControls()
            control.controller.setVolume(value)
        }
    }
}
