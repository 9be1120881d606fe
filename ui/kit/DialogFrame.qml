import QtQuick
import Brelt

// The frame of a modal dialog: the card surface, radius 16, at most 420 wide, shrinking to its
// content. Dialog components put their column in it.
Rectangle {
    id: frame
    default property alias content: column.data
    property real maximumWidth: 420
    property real padding: 20
    property alias spacing: column.spacing

    width: Math.min(maximumWidth, column.implicitWidth + 2 * padding)
    height: column.implicitHeight + 2 * padding
    radius: 16
    color: Theme.cardSurface

    Column {
        id: column
        x: frame.padding
        y: frame.padding
        width: frame.width - 2 * frame.padding
        spacing: 12
    }
}
