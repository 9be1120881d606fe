import QtQuick
import Brelt

// A small preview of a palette: its primary, accent and gradient-end colours as three dots.
Row {
    id: swatches
    property var colours: []

    spacing: 4
    Repeater {
        model: swatches.colours
        delegate: Rectangle {
            required property color modelData
            width: 16
            height: 16
            radius: 8
            color: modelData
            border.width: 1
            border.color: Theme.hairline
        }
    }
}
