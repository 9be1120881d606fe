import QtQuick
import Brelt

// The 16:9 preview tile: the preview's picture once its player has opened a stream, a spinner over
// it while it does not play, the failure once the stream could not be played, and the live badge.
// A tap opens the channel full screen.
FocusTile {
    id: tile
    required property LiveTvController controller
    readonly property LivePreview preview: controller ? controller.preview : null
    readonly property bool showsVideo: preview !== null && preview.ready && preview.video !== null

    height: width * 9 / 16
    focusScale: 1.0
    radius: 12
    unfocusedOpacity: 0.65
    clipContent: true

    onTap: controller.openSelectedFullScreen()

    // The picture is there as soon as the player is, hidden under the placeholder until the first
    // stream has opened: drawing it is what gives the player its render context.
    Rectangle {
        anchors.fill: parent
        visible: tile.preview !== null && tile.preview.video !== null
        color: "black"
        Loader {
            objectName: "previewPicture"
            anchors.fill: parent
            active: parent.visible
            sourceComponent: VideoItem { output: tile.preview.video }
        }
        // Buffering.
        Spinner {
            objectName: "previewBuffering"
            anchors.centerIn: parent
            visible: tile.showsVideo && !tile.preview.playing && !tile.preview.failed
            size: 34
            stroke: 3
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: !tile.showsVideo
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.cardSurface }
            GradientStop { position: 1; color: Theme.pageBackground }
        }
        LivePreviewIdle {
            anchors.fill: parent
            anchors.margins: 12
        }
    }

    Rectangle {
        objectName: "previewError"
        anchors.fill: parent
        visible: tile.preview !== null && tile.preview.failed
        color: "#EB05060C"
        Column {
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 8
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "error"
                color: Theme.danger
                size: 40
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("player.error")
                size: 14
                wrapMode: Text.Wrap
            }
        }
    }

    Rectangle {
        x: 12
        y: 12
        width: badge.implicitWidth + 14
        height: badge.implicitHeight + 6
        radius: 6
        color: Theme.danger
        AppText {
            id: badge
            anchors.centerIn: parent
            text: qsTr("live.live_badge")
            size: 11
            font.weight: Font.Bold
        }
    }
}
