import QtQuick
import Brelt

// Six grey cards with the shimmer while the first list loads.
SkeletonShimmer {
    Column {
        width: parent ? parent.width : 0
        spacing: 12
        Repeater {
            model: 6
            SkeletonBlock {
                blockHeight: 88
                radius: 12
            }
        }
    }
}
