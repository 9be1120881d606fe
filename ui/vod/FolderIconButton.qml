import QtQuick
import Brelt

// A round icon button of a folder row.
FocusTile {
    id: button
    property string icon
    property color tint: "white"

    width: 40
    height: 40
    radius: 20
    focusScale: 1.06
    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        color: button.tint
        size: 20
    }
}
