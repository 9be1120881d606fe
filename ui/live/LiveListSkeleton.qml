import QtQuick
import Brelt

// Loading rows: shimmering blocks 44 px high, 10 px apart.
Column {
    id: skeleton
    property int rows: 8
    spacing: 10
    Repeater {
        model: skeleton.rows
        delegate: SkeletonShimmer {
            width: skeleton.width
            height: 44
            SkeletonBlock { radius: 10 }
        }
    }
}
