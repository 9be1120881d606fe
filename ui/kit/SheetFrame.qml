import QtQuick
import Brelt

// The frame of a bottom sheet: the card surface with rounded top corners, at most 640 wide.
Item {
    id: frame
    default property alias content: column.data
    property real padding: 20

    width: Math.min(640, parent ? parent.width : 640)
    height: column.implicitHeight + 2 * padding

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -16
        radius: 16
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.hairline
    }
    Column {
        id: column
        x: frame.padding
        y: frame.padding
        width: frame.width - 2 * frame.padding
        spacing: 12
    }
}
