import QtQuick
import Brelt

// The hero's poster: the cover with a shimmer while it loads and a plain dark box when there is
// none or it fails, all of it cut to the rounded shape.
RoundedClip {
    id: poster
    property string url

    radius: 12

    Rectangle {
        anchors.fill: parent
        color: Theme.cardSurface
    }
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
