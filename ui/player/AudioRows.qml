import QtQuick
import Brelt

// One row per audio track, the selected one marked; a hint when there are none.
Column {
    id: rows
    property MpvPlayerController controller
    property PlayerScreenState screen
    readonly property var tracks: controller ? controller.audioTracks : []

    width: parent ? parent.width : 0

    SheetHintLine {
        visible: rows.tracks.length === 0
        text: qsTr("player.audio_none")
    }
    Repeater {
        model: rows.tracks
        delegate: SheetOptionRow {
            required property var modelData
            required property int index
            objectName: "audioOption" + index
            label: PlayerText.trackLabel(modelData, qsTr("player.audio_track"))
            selected: modelData.id === rows.controller.currentAudioId
            onTap: {
                rows.controller.selectAudio(modelData.id)
                rows.screen.closeSheet()
            }
        }
    }
}
