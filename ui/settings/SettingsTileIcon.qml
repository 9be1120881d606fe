import QtQuick
import Brelt

// A settings tile's 32 px icon; while busy a spinner stands in its square.
Item {
    id: glyph
    property string name
    property color color: "white"
    property bool busy: false

    width: 32
    height: 32

    AppIcon {
        anchors.fill: parent
        visible: !glyph.busy
        name: glyph.name
        size: 32
        color: glyph.color
    }
    Spinner {
        objectName: "settingsTileSpinner"
        anchors.centerIn: parent
        visible: glyph.busy
        size: 32
        stroke: 2.6
        color: Theme.accent
    }
}
