import QtQuick
import Qt5Compat.GraphicalEffects
import Brelt

// The look of a focus tile: scale, border and glow while focused, the child's opacity otherwise.
// The border is always laid out, so the child sits borderWidth inside the tile in both states.
FocusTileBase {
    id: tile

    default property alias content: holder.data
    // The colour of the focus ring; lists whose selected row is marked in the primary colour ring
    // the focused row in another, so the two can be told apart.
    property color focusColor: Theme.primary
    readonly property real easeOutDuration: 150

    implicitWidth: holder.childrenRect.width + 2 * borderWidth
    implicitHeight: holder.childrenRect.height + 2 * borderWidth

    transformOrigin: Item.Center
    scale: focused ? shownFocusScale : 1.0
    Behavior on scale {
        NumberAnimation { duration: tile.easeOutDuration; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    // Made only while it shows: a list builds tiles as they scroll in, and most never take focus.
    Loader {
        anchors.fill: parent
        active: tile.glow && (tile.focused || glowOpacity.value > 0)
        sourceComponent: RectangularGlow {
            glowRadius: tile.glowReach
            spread: 0.1
            cornerRadius: tile.radius + glowRadius
            color: Theme.glow
            opacity: glowOpacity.value
        }
    }

    QtObject {
        id: glowOpacity
        property real value: tile.focused && tile.glow ? 0.55 : 0
        Behavior on value {
            NumberAnimation { duration: tile.easeOutDuration; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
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
        layer.effect: ShaderEffect {
            readonly property size itemSize: Qt.size(width, height)
            readonly property real radius: Math.max(0, tile.radius - tile.borderWidth)
            fragmentShader: "qrc:/Brelt/assets/shaders/rounded_clip.frag.qsb"
        }
    }

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        radius: tile.radius
        color: "transparent"
        border.width: tile.borderWidth
        border.color: tile.focused ? tile.focusColor : "transparent"
        Behavior on border.color {
            ColorAnimation { duration: tile.easeOutDuration; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
    }
}
