import QtQuick
import Brelt

// Watch progress: a 4 px bar filled from the start side by the clamped value.
Rectangle {
    id: strip
    property real value: 0
    readonly property real clamped: ViewRules.clampProgress(value)

    implicitHeight: 4
    radius: 2
    color: Theme.badgeScrim70
    Rectangle {
        objectName: "progressFill"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: strip.width * strip.clamped
        radius: 2
        color: Theme.accent
    }
}
