import QtQuick
import Brelt

// Video track (once the size is known), speed (on demand only, decided on opening), aspect, audio
// and subtitles. Aspect changes in place; the others open their own sheet in place of this one.
PlayerSheetFrame {
    id: sheet
    objectName: "playerSettingsSheet"
    title: qsTr("player.settings")
    property bool showSpeed: false
    readonly property string resolution: controller
                                         ? PlayerText.resolutionLabel(controller.videoWidth, controller.videoHeight) : ""

    Component.onCompleted: showSpeed = !controller.isLive

    SheetMenuRow {
        objectName: "settingsVideoTrack"
        visible: sheet.resolution.length > 0
        icon: "hq"
        label: qsTr("player.video_track")
        value: sheet.resolution
        onTap: sheet.screen.switchSheet("mediaInfo")
    }
    SheetMenuRow {
        objectName: "settingsSpeed"
        visible: sheet.showSpeed
        icon: "speed"
        label: qsTr("player.speed")
        onTap: sheet.screen.switchSheet("speed")
    }
    SheetMenuRow {
        objectName: "settingsAspect"
        icon: "aspect_ratio"
        label: qsTr("player.aspect")
        value: sheet.controller ? qsTr(PlayerText.aspectLabelKey(sheet.controller.aspect)) : ""
        onTap: sheet.controller.cycleAspect()
    }
    SheetMenuRow {
        objectName: "settingsAudio"
        icon: "equalizer"
        label: qsTr("player.audio")
        onTap: sheet.screen.switchSheet("audio")
    }
    SheetMenuRow {
        objectName: "settingsSubtitle"
        icon: "subtitles"
        label: qsTr("player.subtitle")
        onTap: sheet.screen.switchSheet("subtitle")
    }

}
