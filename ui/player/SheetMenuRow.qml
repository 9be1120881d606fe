import QtQuick
import Brelt

// A settings row: grey icon, label, the value in the accent colour, a chevron at the end.
FocusTile {
    id: row
    property string icon
    property string label
    property string value

    width: parent ? parent.width : 0
    height: 48
    radius: 10
    focusScale: 1.0
    glow: false

    Item {
        width: row.width - 2 * row.borderWidth
        height: row.height - 2 * row.borderWidth
        AppIcon {
            id: glyph
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: row.icon
            color: Theme.mutedText
            size: 20
        }
        AppText {
            anchors.left: glyph.right
            anchors.leftMargin: 14
            anchors.right: valueText.left
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            size: 15
            elide: Text.ElideRight
        }
        AppText {
            id: valueText
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.value
            color: Theme.accent
            size: 14
        }
        AppIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            color: Theme.mutedText
            size: 18
        }
    }
}
