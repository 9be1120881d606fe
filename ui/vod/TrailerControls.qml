import QtQuick
import Brelt

// Play or pause, the seek bar and the time along the bottom of the trailer's picture, over a scrim
// that keeps them legible on bright frames. Worked with the pointer; the page's keys do the same.
Item {
    id: controls
    property TrailerScreenState trailer
    // 0 to 1 while the thumb is dragged, else null: the seek is made when it is let go.
    property var dragValue: null
    // Qt 6.4's qmllint knows no 64-bit integers; the engine reads them as numbers.
    readonly property real durationMs: trailer ? trailer.durationMs : 0 // qmllint disable type
    readonly property real positionMs: trailer ? trailer.positionMs : 0 // qmllint disable type
    readonly property real shownMs: dragValue !== null ? dragValue * durationMs : positionMs

    implicitHeight: 56
    // Time runs left to right in every language, as on the player page.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#00000000" }
            GradientStop { position: 1.0; color: "#CC000000" }
        }
    }

    FocusTile {
        id: playPause
        objectName: "trailerPlayPause"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        skipFocus: true
        glow: false
        radius: 20
        onTap: controls.trailer.togglePlayPause()
        Item {
            width: 40
            height: 40
            AppIcon {
                anchors.centerIn: parent
                name: controls.trailer && controls.trailer.playing ? "pause" : "play"
                size: 28
            }
        }
    }

    MediaSlider {
        id: slider
        objectName: "trailerSeekSlider"
        anchors.left: playPause.right
        anchors.leftMargin: 8
        anchors.right: time.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        enabled: controls.durationMs > 0
        value: controls.durationMs > 0 ? Math.min(1, controls.shownMs / controls.durationMs) : 0
        onMoved: controls.dragValue = value
        onPressedChanged: {
            if (pressed || controls.durationMs <= 0)
                return
            const target = controls.dragValue !== null ? controls.dragValue : value
            controls.trailer.seekToMs(Math.round(target * controls.durationMs))
            controls.dragValue = null
        }
    }

    AppText {
        id: time
        objectName: "trailerTime"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: ViewRules.playbackTime(controls.shownMs) + " / " + ViewRules.playbackTime(controls.durationMs)
        size: 13
    }
}
