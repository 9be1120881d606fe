import QtQuick
import Brelt

// The hero's poster: the cover with a shimmer while it loads and a plain dark box when there is
// none or it fails.
Rectangle {
    id: poster
    property string url

    radius: 12
    color: Theme.cardSurface
    clip: true

    Image {
        id: image
        objectName: "posterImage"
        anchors.fill: parent
        source: poster.url
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready
    }
    SkeletonShimmer {
        anchors.fill: parent
        visible: image.status === Image.Loading
        SkeletonBlock {}
    }
}
