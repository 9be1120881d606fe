import QtQuick
import Brelt

// One sidebar entry: the selection bar, the icon and the label.
Item {
    id: entry
    property string icon
    property string label
    property bool selected: false
    readonly property alias tile: tile
    signal activated()

    readonly property real gap: Theme.compactLayout ? 1 : 3
    implicitHeight: tile.height + 2 * gap

    FocusTile {
        id: tile
        objectName: "navItem"
        y: entry.gap
        width: parent.width
        height: 44
        focusScale: 1.0
        radius: 10
        glow: true
        clipContent: true
        onTap: entry.activated()

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: entry.selected ? Theme.selectedSurface : "transparent"

            Item {
                id: bar
                width: 3
                height: 18
                anchors.left: parent.left
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                PrimaryGradientFill { anchors.fill: parent; radius: 2; visible: entry.selected }
            }
            AppIcon {
                id: glyph
                anchors.left: bar.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: entry.icon
                size: 20
                color: entry.selected ? Theme.accent : Theme.mutedText
            }
            AppText {
                anchors.left: glyph.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: entry.label
                size: 15
                font.weight: entry.selected ? Font.DemiBold : Font.Medium
                color: entry.selected ? "white" : Theme.mutedText
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }
        }
    }
}
