import QtQuick
import Brelt

// Text in the application's type: sizes are logical pixels before the window's text scale.
Text {
    property real size: 14
    font.family: Theme.fontFamily
    font.pixelSize: Math.round(size * Theme.textScale)
    color: "white"
}
