import QtQuick
import Brelt

// The heart badge. Clickable only when `toggleable`; it never takes focus, so the arrows pass it by.
Item {
    id: heart
    property bool favourite: false
    property bool toggleable: false
    signal toggle()

    implicitWidth: 32
    implicitHeight: 32

    // The tap target exists only where the heart toggles: on most cards it is a mark.
    Loader {
        anchors.fill: parent
        active: heart.toggleable
        sourceComponent: FocusTile {
            skipFocus: true
            focusScale: 1.04
            radius: 20
            glow: true
            clipContent: true
            borderWidth: 0
            onTap: heart.toggle()
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.badgeScrim55
        AppIcon {
            objectName: "heartIcon"
            anchors.centerIn: parent
            size: 16
            name: heart.favourite ? "heart_filled" : "heart"
            color: heart.favourite ? Theme.danger : "white"
        }
    }
}
