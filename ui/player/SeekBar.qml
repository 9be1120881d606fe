import QtQuick
import Brelt

// The position slider with the position and duration under its ends. While dragged it follows the
// thumb and seeks only when let go; before the duration is known it sits at 0 and cannot move.
Column {
    id: bar
    property MpvPlayerController controller
    // 0 to 1 while a drag is in progress, else null.
    property var dragValue: null
    // Qt 6.4's qmllint knows no 64-bit integers; the engine reads them as numbers.
    readonly property real durationMs: controller ? controller.durationMs : 0 // qmllint disable type
    readonly property real positionMs: controller ? controller.positionMs : 0 // qmllint disable type

    spacing: 2

    MediaSlider {
        id: slider
        objectName: "playerSeekSlider"
        width: parent.width
        enabled: bar.durationMs > 0
        value: bar.dragValue !== null ? bar.dragValue : PlayerText.seekFraction(bar.positionMs, bar.durationMs)
        onMoved: bar.dragValue = value
        onPressedChanged: {
            if (pressed || bar.durationMs <= 0)
                return
            const target = bar.dragValue !== null ? bar.dragValue : value
            bar.controller.seekToMs(PlayerText.fractionToMs(target, bar.durationMs))
            bar.dragValue = null
        }
    }
    Item {
        width: parent.width
        height: positionLabel.implicitHeight
        AppText {
            id: positionLabel
            objectName: "playerPositionLabel"
            anchors.left: parent.left
            text: PlayerText.formatPlaybackTime(bar.dragValue !== null
                                                ? PlayerText.fractionToMs(bar.dragValue, bar.durationMs)
                                                : bar.positionMs)
            size: 13
        }
        AppText {
            objectName: "playerDurationLabel"
            anchors.right: parent.right
            text: PlayerText.formatPlaybackTime(bar.durationMs)
            size: 13
        }
    }
}
