import QtQuick
import Qt5Compat.GraphicalEffects
import Brelt

// The loading look: the child's shape in the card surface with a lighter band sweeping across it
// from left to right, once every 1.4 s, while shown: visible and inside the view.
Item {
    id: shimmer
    default property alias content: shape.data
    readonly property bool sweeping: visible && presence.inView

    implicitWidth: shape.childrenRect.width
    implicitHeight: shape.childrenRect.height

    InViewWatcher {
        id: presence
    }

    Item {
        id: shape
        anchors.fill: parent
        visible: false
    }

    Item {
        id: sweep
        anchors.fill: parent
        visible: false
        Rectangle {
            anchors.fill: parent
            color: Theme.cardSurface
        }
        Rectangle {
            id: band
            width: Math.max(40, parent.width * 0.4)
            height: parent.height
            x: -width
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(Theme.selectedSurface.r, Theme.selectedSurface.g, Theme.selectedSurface.b, 0) }
                GradientStop { position: 0.5; color: Theme.selectedSurface }
                GradientStop { position: 1; color: Qt.rgba(Theme.selectedSurface.r, Theme.selectedSurface.g, Theme.selectedSurface.b, 0) }
            }
            NumberAnimation on x {
                running: shimmer.sweeping
                from: -band.width
                to: sweep.width
                duration: 1400
                loops: Animation.Infinite
            }
        }
    }

    OpacityMask {
        anchors.fill: parent
        source: sweep
        maskSource: shape
    }
}
