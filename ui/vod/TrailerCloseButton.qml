import QtQuick
import Brelt

// The trailer's round close button.
FocusTile {
    width: 40
    height: 40
    radius: 20
    focusScale: 1.05

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.cardSurface
        AppIcon {
            anchors.centerIn: parent
            name: "close"
            size: 20
        }
    }
}
