import QtQuick
import Brelt

// A row of the parental menu: icon and label in the tile's colour (white when none).
FocusTile {
    id: tile
    property string icon
    property string label
    property color tint: "transparent"
    readonly property color shown: tint.a > 0 ? tint : "white"

    radius: 12
    focusScale: 1.02
    implicitHeight: 56

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.cardSurface
        border.width: 1
        border.color: tile.tint.a > 0 ? tile.tint : Theme.hairline
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: tile.icon
                size: 20
                color: tile.shown
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: tile.label
                size: 15
                color: tile.shown
            }
        }
    }
}
