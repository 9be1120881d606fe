import QtQuick
import Brelt

// The placeholder of one poster card; the caller wraps it in a SkeletonShimmer.
Column {
    id: skeleton
    property real aspectRatio: 2 / 3

    spacing: 0
    SkeletonBlock {
        blockWidth: skeleton.width
        blockHeight: skeleton.width / skeleton.aspectRatio
        radius: 12
    }
    Item { width: 1; height: 8 }
    SkeletonBlock { blockWidth: skeleton.width * 0.8; blockHeight: 12; radius: 8 }
    Item { width: 1; height: 6 }
    SkeletonBlock { blockWidth: skeleton.width * 0.5; blockHeight: 10; radius: 8 }
}
