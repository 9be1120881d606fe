import QtQuick
import Brelt

// One category row: icon, label (scrolling while focused or selected, always on phones) and count.
FocusTile {
    id: row
    property string text
    property string iconName
    property int count: 0
    property bool isSelected: false
    property bool mobile: false

    height: 44
    focusScale: 1.0
    radius: 8
    // The selected row is marked in the primary colour: the focus ring is white.
    focusColor: "white"

    onFocusChange: isFocused => { if (isFocused) FocusKit.ensureVisibleCentered(row) }

    Rectangle {
        objectName: "selectionMark"
        anchors.fill: parent
        radius: 8
        color: row.isSelected ? Theme.selectedSurface : "transparent"
        border.width: row.isSelected ? 1 : 0
        border.color: Theme.primary
    }
    AppIcon {
        id: glyph
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: row.iconName
        size: 16
        color: row.isSelected ? Theme.accent : Theme.mutedText
    }
    MarqueeText {
        objectName: "categoryLabel"
        anchors.left: glyph.right
        anchors.leftMargin: 8
        anchors.right: countText.visible ? countText.left : parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        text: row.text
        size: 14
        color: row.isSelected ? "white" : Theme.mutedText
        weight: row.isSelected ? Font.Bold : Font.Normal
        animate: row.focused || row.isSelected || row.mobile
    }
    AppText {
        id: countText
        objectName: "categoryCount"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: row.count > 0
        text: row.count
        size: 12
        color: Theme.mutedText
    }
}
