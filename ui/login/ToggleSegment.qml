import QtQuick
import Brelt

// One half of a two-way source toggle: the selected half is filled and ringed in the primary
// colour with a bold white label; the other is bare with a grey label. It does not grow when focused,
// and shows the focus by its border alone: a glow on the bare half would pass it off as the chosen one.
FocusTile {
    id: segment
    property string label
    property bool selected: false

    radius: 8
    focusScale: 1.0
    glow: false
    implicitHeight: 44

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: segment.selected ? Theme.selectedSurface : "transparent"
        border.width: segment.selected ? 1 : 0
        border.color: Theme.primary

        AppText {
            anchors.centerIn: parent
            text: segment.label
            size: 14
            font.bold: segment.selected
            color: segment.selected ? "white" : Theme.mutedText
        }
    }
}
