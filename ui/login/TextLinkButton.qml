import QtQuick
import Brelt

// A text link: the label underlined in the accent colour, focusable like every tile.
FocusTile {
    id: link
    property string label

    radius: 8
    focusScale: 1.0
    implicitWidth: text.implicitWidth + 24 + 2 * borderWidth
    implicitHeight: text.implicitHeight + 12 + 2 * borderWidth

    AppText {
        id: text
        x: 12
        y: 6
        text: link.label
        size: 14
        color: Theme.accent
        font.underline: true
    }
}
