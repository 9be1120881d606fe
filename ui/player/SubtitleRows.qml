import QtQuick
import Brelt

// One row per subtitle track, "off" first; nothing at all before the player has listed them.
Column {
    id: rows
    property MpvPlayerController controller
    property PlayerScreenState screen

    width: parent ? parent.width : 0

    Repeater {
        model: rows.controller ? rows.controller.subtitleTracks : []
        delegate: SheetOptionRow {
            required property var modelData
            required property int index
            objectName: "subtitleOption" + index
            label: PlayerText.subtitleTrackLabel(modelData, qsTr("player.subtitle_off"), qsTr("player.subtitle_track"))
            selected: modelData.id === rows.controller.currentSubtitleId
            onTap: {
                rows.controller.selectSubtitle(modelData.id)
                rows.screen.closeSheet()
            }
        }
    }
}
