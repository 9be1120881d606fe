import QtQuick
import Brelt

// The season's entries; choosing one plays it (the one playing changes nothing).
PlayerSheetFrame {
    id: sheet
    objectName: "episodeSheet"
    title: qsTr("player.episodes")

    Repeater {
        model: PlayerEpisodeListModel { controller: sheet.controller }
        delegate: EpisodeRow {
            required property int index
            required numberText
            required title
            required plot
            required current
            objectName: "episodeRow" + index
            onTap: {
                sheet.controller.playEpisode(index)
                sheet.screen.closeSheet()
            }
        }
    }
}
