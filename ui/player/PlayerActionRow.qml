import QtQuick
import Brelt

// Episodes, aspect, speed, audio, subtitles and the volume control.
Row {
    id: row
    property MpvPlayerController controller
    property PlayerScreenState screen
    readonly property bool live: controller !== null && controller.isLive

    spacing: 6

    OverlayIconButton {
        objectName: "playerEpisodes"
        visible: row.controller !== null && row.controller.playlistCount > 1
        icon: "playlist"
        label: qsTr("player.episodes")
        onTap: row.screen.openSheetFromControls("episodes")
    }
    OverlayIconButton {
        objectName: "playerAspect"
        icon: "aspect_ratio"
        label: qsTr("player.aspect")
        onTap: {
            row.screen.showControls()
            row.controller.cycleAspect()
        }
    }
    OverlayIconButton {
        objectName: "playerSpeed"
        visible: !row.live
        icon: "speed"
        label: PlayerText.speedButtonLabel(qsTr("player.speed_label"), row.controller ? row.controller.rate : 1)
        onTap: row.screen.openSheetFromControls("speed")
    }
    OverlayIconButton {
        objectName: "playerAudio"
        icon: "equalizer"
        label: qsTr("player.audio")
        onTap: row.screen.openSheetFromControls("audio")
    }
    OverlayIconButton {
        objectName: "playerSubtitles"
        icon: "subtitles"
        label: qsTr("player.subtitle")
        // Nothing reported yet is not a selected track either.
        active: row.controller !== null && row.controller.currentSubtitleId !== "no"
                && row.controller.currentSubtitleId !== ""
        onTap: row.screen.openSheetFromControls("subtitle")
    }
    VolumeControl {
        anchors.verticalCenter: parent.verticalCenter
        controller: row.controller
        screen: row.screen
    }
}
