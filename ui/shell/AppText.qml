import QtQuick
import Brelt

// Text in the application's type: sizes are logical pixels before the window's text scale. It
// starts at the start side of the layout, the right when mirrored, whatever script it is in: a
// channel's Latin name in Arabic stands where an Arabic one would.
Text {
    property real size: 14
    horizontalAlignment: Text.AlignLeft
    font.family: Theme.fontFamily
    font.pixelSize: Math.round(size * Theme.textScale)
    color: "white"
}
