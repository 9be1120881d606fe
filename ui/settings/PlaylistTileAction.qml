import QtQuick
import Brelt

// A 22-pixel icon button of a playlist tile, grey unless a colour is given.
FocusTile {
    id: action
    property string icon
    property color tint: Theme.mutedText

    radius: 8
    focusScale: 1.1
    implicitWidth: 34
    implicitHeight: 34

    AppIcon {
        anchors.centerIn: parent
        name: action.icon
        size: 22
        color: action.tint
    }
}
