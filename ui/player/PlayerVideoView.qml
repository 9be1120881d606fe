import QtQuick
import Brelt

// The controller's picture fitted as the aspect mode says: fit and zoom keep the whole picture,
// fill covers the page, stretch fills it exactly; zoom then grows it about the centre. Black fills
// what the picture leaves free and the page clips what overflows.
Item {
    id: view
    property MpvPlayerController controller

    readonly property int mode: controller ? controller.aspect : 0
    readonly property real scaleFactor: controller ? controller.aspectScale : 1
    readonly property real ratio: controller && controller.videoWidth > 0 && controller.videoHeight > 0
                                  ? controller.videoWidth / controller.videoHeight
                                  : (height > 0 ? width / height : 16 / 9)
    readonly property real fitWidth: Math.min(width, height * ratio)
    readonly property real coverWidth: Math.max(width, height * ratio)
    readonly property bool stretched: mode === 2

    clip: true

    VideoItem {
        id: video
        objectName: "playerVideo"
        anchors.centerIn: parent
        width: view.mode === 1 ? view.coverWidth : view.fitWidth
        height: width / view.ratio
        output: view.controller ? view.controller.videoOutput : null
        transform: Scale {
            origin.x: video.width / 2
            origin.y: video.height / 2
            xScale: (view.stretched && video.width > 0 ? view.width / video.width : 1) * view.scaleFactor
            yScale: (view.stretched && video.height > 0 ? view.height / video.height : 1) * view.scaleFactor
        }
    }
}
