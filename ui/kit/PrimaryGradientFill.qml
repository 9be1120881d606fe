import QtQuick
import Qt5Compat.GraphicalEffects
import Brelt

// The brand gradient from the top-left to the bottom-right corner, in a rounded box.
Item {
    id: fill
    property real radius: 0

    LinearGradient {
        anchors.fill: parent
        visible: fill.width > 0 && fill.height > 0
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.gradientStart }
            GradientStop { position: 1; color: Theme.gradientEnd }
        }
        source: shape
    }
    // The rounded box the gradient fills; drawn only through the gradient.
    Rectangle {
        id: shape
        anchors.fill: parent
        visible: false
        radius: fill.radius
    }
}
