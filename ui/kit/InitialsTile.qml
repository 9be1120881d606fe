import QtQuick
import Brelt

// The last stage of the picture fallback: the name's first character on a dark gradient.
Item {
    id: tile
    property string name

    Rectangle {
        anchors.fill: parent
        rotation: 0
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.cardSurface }
            GradientStop { position: 1; color: Theme.selectedSurface }
        }
    }
    AppText {
        objectName: "initials"
        anchors.centerIn: parent
        text: ViewRules.initialsOf(tile.name)
        size: Theme.largeTitle.size
        font.weight: Theme.largeTitle.weight
        lineHeight: Theme.largeTitle.lineHeight
        color: Theme.dimText
    }
}
