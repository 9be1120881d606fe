import QtQuick
import Brelt

// One tile of the settings grid: icon and label in a rounded box; the danger tiles draw icon,
// label and border in red. While focused or hovered a long label scrolls.
FocusTile {
    id: tile
    property string icon
    property string label
    property bool danger: false
    property bool busy: false
    property bool hovered: false
    readonly property color tint: danger ? Theme.danger : "white"

    focusScale: 1.03
    radius: 14
    borderWidth: 2
    unfocusedOpacity: 1
    implicitHeight: 76

    HoverHandler {
        onHoveredChanged: tile.hovered = hovered
    }

    Rectangle {
        objectName: "settingsTileBox"
        anchors.fill: parent
        radius: 14
        color: Theme.cardSurface
        border.width: 1
        border.color: tile.danger ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.5) : Theme.hairline

        SettingsTileIcon {
            id: glyph
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: tile.icon
            color: tile.tint
            busy: tile.busy
        }
        Item {
            anchors.left: glyph.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            height: plain.lineCount > 1 && !scrolling.visible ? plain.height : scrolling.height

            MarqueeText {
                id: scrolling
                visible: tile.focused || tile.hovered
                width: parent.width
                text: tile.label
                size: 14
                weight: Font.Normal
                color: tile.tint
                animate: visible
            }
            AppText {
                id: plain
                objectName: "settingsTileLabel"
                visible: !scrolling.visible
                width: parent.width
                text: tile.label
                size: 14
                color: tile.tint
                maximumLineCount: 2
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
