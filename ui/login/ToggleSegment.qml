import QtQuick
import Brelt

// One half of a two-way source toggle: the selected half is filled and ringed in the primary
// colour with a bold white label; the other is bare with a grey label. It does not grow when focused.
FocusTile {
    id: segment
    property string label
    property bool selected: false

    radius: 8
    focusScale: 1.0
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
