import QtQuick
import Brelt

// The category panel while the catalogue loads: ten row-shaped blocks.
Column {
    spacing: 10
    Repeater {
        model: 10
        delegate: SkeletonBlock { blockHeight: 34; radius: 8 }
    }
}
