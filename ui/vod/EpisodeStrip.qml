import QtQuick
import Brelt

// The chosen season's episodes in a horizontal strip, or its placeholder, error or empty text.
Item {
    id: strip
    required property SeriesDetailController controller
    readonly property bool compact: Theme.compactLayout
    readonly property real cardWidth: compact ? 130 : 165
    readonly property real listHeight: cardWidth + 44
        + (controller.episodes.anyPlot ? (compact ? 150 : 180) : 0)

    height: controller.stripMode === "list" ? listHeight
          : controller.stripMode === "skeleton" ? cardWidth + 40 : 80

    SkeletonShimmer {
        objectName: "episodeSkeleton"
        visible: strip.controller.stripMode === "skeleton"
        Row {
            spacing: 14
            Repeater {
                model: 6
                PosterCardSkeleton {
                    width: strip.cardWidth
                    aspectRatio: 1.0
                }
            }
        }
    }
    AppText {
        objectName: "episodeMessage"
        visible: strip.controller.stripMode === "error" || strip.controller.stripMode === "empty"
        anchors.centerIn: parent
        text: qsTr(strip.controller.stripMode === "error" ? "vod.detail_error" : "vod.empty")
        color: Theme.mutedText
        size: 14
    }
    ListView {
        id: list
        objectName: "episodeList"
        visible: strip.controller.stripMode === "list"
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 14
        clip: true
        keyNavigationEnabled: false
        model: strip.controller.episodes
        delegate: EpisodeCard {
            controller: strip.controller
            cardWidth: strip.cardWidth
            height: list.height
        }
    }
}
