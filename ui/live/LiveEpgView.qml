import QtQuick
import Brelt

// The programme now and next of the selected channel.
Column {
    id: view
    required property LiveTvController controller
    readonly property var entries: controller ? controller.epg : []
    spacing: 10

    SkeletonShimmer {
        width: view.width
        height: 48
        visible: view.controller !== null && view.controller.epgLoading
        SkeletonBlock { radius: 10 }
    }
    LiveEpgCard {
        objectName: "epgNow"
        width: view.width
        visible: !(view.controller !== null && view.controller.epgLoading)
        caption: qsTr(view.entries.length > 0 ? "live.now" : "live.now_next")
        text: view.entries.length > 0 ? view.entries[0] : qsTr("common.no_information")
    }
    LiveEpgCard {
        objectName: "epgNext"
        width: view.width
        visible: !(view.controller !== null && view.controller.epgLoading) && view.entries.length > 1
        caption: qsTr("live.next")
        text: view.entries.length > 1 ? view.entries[1] : ""
    }
}
