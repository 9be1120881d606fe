import QtQuick
import Brelt

// The video size, and the audio and subtitle choices as their own sheets offer them.
PlayerSheetFrame {
    id: sheet
    objectName: "mediaInfoSheet"
    title: qsTr("player.media_info")
    readonly property string resolution: controller
                                         ? PlayerText.resolutionLabel(controller.videoWidth, controller.videoHeight) : ""

    SheetSectionCaption { caption: qsTr("player.video_track") }
    Row {
        visible: sheet.resolution.length > 0
        leftPadding: 10
        spacing: 10
        height: 36
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "hq"; color: Theme.accent; size: 20 }
        AppText { anchors.verticalCenter: parent.verticalCenter; text: sheet.resolution; size: 15 }
    }
    // The video section shares the audio section's "none" text.
    SheetHintLine {
        visible: sheet.resolution.length === 0
        text: qsTr("player.audio_none")
    }
    SheetSectionCaption { caption: qsTr("player.audio") }
    AudioRows { controller: sheet.controller; screen: sheet.screen }
    SheetSectionCaption { caption: qsTr("player.subtitle") }
    SubtitleRows { controller: sheet.controller; screen: sheet.screen }
}
