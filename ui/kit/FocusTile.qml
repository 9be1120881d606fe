import QtQuick
import Qt5Compat.GraphicalEffects
import Brelt

// The look of a focus tile: scale, border and glow while focused, the child's opacity otherwise.
// The border is always laid out, so the child sits borderWidth inside the tile in both states.
FocusTileBase {
    id: tile

    default property alias content: holder.data
    readonly property real easeOutDuration: 150

    implicitWidth: holder.childrenRect.width + 2 * borderWidth
    implicitHeight: holder.childrenRect.height + 2 * borderWidth

    transformOrigin: Item.Center
    scale: focused ? focusScale : 1.0
    Behavior on scale {
        NumberAnimation { duration: tile.easeOutDuration; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    RectangularGlow {
        anchors.fill: parent
        visible: tile.glow && glowOpacity.value > 0
        glowRadius: 9
        spread: 0.1
        cornerRadius: tile.radius + glowRadius
        color: Theme.glow
        opacity: glowOpacity.value

        QtObject {
            id: glowOpacity
            property real value: tile.focused && tile.glow ? 0.55 : 0
            Behavior on value {
                NumberAnimation { duration: tile.easeOutDuration; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
        }
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: tile.borderWidth
        opacity: tile.focused ? 1.0 : tile.unfocusedOpacity
        Behavior on opacity {
            NumberAnimation { duration: tile.easeOutDuration }
        }
        layer.enabled: tile.clipContent
        layer.effect: OpacityMask {
            maskSource: clipShape
        }
    }

    // The rounded shape the child is clipped to; drawn only into the mask.
    Rectangle {
        id: clipShape
        anchors.fill: holder
        visible: false
        radius: Math.max(0, tile.radius - tile.borderWidth)
    }

    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        color: "transparent"
        border.width: tile.borderWidth
        border.color: tile.focused ? Theme.primary : "transparent"
        Behavior on border.color {
            ColorAnimation { duration: tile.easeOutDuration; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
    }
}
