import QtQuick
import Brelt

// A rail's placeholder: eight poster placeholders in a row.
Row {
    spacing: 16
    clip: true
    Repeater {
        model: 8
        delegate: PosterCardSkeleton { width: 150 }
    }
}
