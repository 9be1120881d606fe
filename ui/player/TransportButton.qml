import QtQuick
import Brelt

// A round, half-transparent button with a white icon, drawn at 65 % opacity (it never takes focus).
FocusTile {
    id: button
    property string icon
    property bool large: false
    readonly property real diameter: large ? 84 : 60

    skipFocus: true
    unfocusedOpacity: 0.65
    glow: false
    radius: diameter / 2
    width: diameter
    height: diameter

    Rectangle {
        width: button.diameter - 2 * button.borderWidth
        height: width
        radius: width / 2
        color: "#59000000"
        border.width: 1
        border.color: "#33FFFFFF"
        AppIcon {
            anchors.centerIn: parent
            name: button.icon
            size: button.large ? 44 : 30
        }
    }
}
