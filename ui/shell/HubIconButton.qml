import QtQuick
import Brelt

// A 36 x 36 header button without tooltip; busy shows a spinner and it stays clickable.
FocusTile {
    id: button
    property string icon
    property bool busy: false
    property real iconRotation: 0

    width: 36 + 2 * borderWidth
    height: 36 + 2 * borderWidth
    focusScale: 1.06
    radius: 10
    glow: true
    clipContent: true

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.hairline
        Spinner { objectName: "busySpinner"; anchors.centerIn: parent; visible: button.busy; size: 16 }
        AppIcon { anchors.centerIn: parent; visible: !button.busy; name: button.icon; size: 18; color: Theme.mutedText
                  rotation: button.iconRotation }
    }
}
