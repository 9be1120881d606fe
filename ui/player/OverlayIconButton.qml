import QtQuick
import Brelt

// An icon with an optional label, white, or in the accent colour while active.
FocusTile {
    id: button
    property string icon
    property string label
    property bool active: false
    property real iconSize: 22
    readonly property color tint: active ? Theme.accent : "white"

    skipFocus: true
    glow: false
    radius: 8

    Row {
        padding: 8
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: button.iconSize
            color: button.tint
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.label.length > 0
            text: button.label
            color: button.tint
            size: 14
            font.weight: Font.Medium
        }
    }
}
