import QtQuick
import Brelt
import Brelt.Core

// The player route: the controller's picture over the whole page, and its state in words while
// there is no picture to show.
AppPage {
    id: page

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoItem {
        id: video
        anchors.fill: parent
        output: page.controller ? page.controller.videoOutput : null
        transform: Scale {
            origin.x: video.width / 2
            origin.y: video.height / 2
            xScale: page.controller ? page.controller.aspectScale : 1
            yScale: xScale
        }
    }

    AppText {
        anchors.centerIn: parent
        visible: page.controller !== null && (page.controller.hasError || page.controller.buffering)
        text: !page.controller ? ""
              : page.controller.hasError
                ? I18n.tr(page.controller.error === "no_source" ? "player.no_source" : "player.error")
                : I18n.tr("player.buffering")
        size: 18
        color: "white"
    }

    Keys.onPressed: event => {
        if (!page.controller)
            return
        if (event.key === Qt.Key_Space) {
            page.controller.togglePlayPause()
            event.accepted = true
        } else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            AppNavigation.back()
            event.accepted = true
        }
    }

    Component.onCompleted: forceActiveFocus()
}
