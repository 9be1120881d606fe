import QtQuick
import Brelt

// The content panel while the catalogue loads.
Column {
    spacing: 0
    SkeletonBlock { blockHeight: 300; radius: 16 }
    Item { width: 1; height: 24 }
    SkeletonBlock { blockWidth: 180; blockHeight: 18; radius: 8 }
    Item { width: 1; height: 12 }
    PosterRailSkeleton { height: 220 }
}
