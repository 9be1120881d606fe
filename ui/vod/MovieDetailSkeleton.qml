import QtQuick
import Brelt

// The sections' placeholder while the details load.
SkeletonShimmer {
    id: skeleton
    Column {
        width: skeleton.width
        spacing: 12
        SkeletonBlock { blockWidth: 120; blockHeight: 18 }
        SkeletonBlock { blockHeight: 14 }
        SkeletonBlock { blockHeight: 14 }
        SkeletonBlock { blockWidth: 220; blockHeight: 14 }
        SkeletonBlock { blockWidth: 90; blockHeight: 18 }
        SkeletonBlock { blockHeight: 32 }
    }
}
