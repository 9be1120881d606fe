import QtQuick
import Brelt

// One category: its icon (recent, favourites), its label scrolling while focused or selected, and
// its channel count.
FocusTile {
    id: row
    property string label
    property int count: 0
    // "recent", "favourites" or "" for the rest.
    property string kind
    property bool selected: false
    property bool mobile: false
    property bool hasUp: false
    signal up()

    height: 44
    focusScale: 1.02
    radius: 8
    unfocusedOpacity: 0.75
    // The selected row is marked in the primary colour: the focus ring is white.
    focusColor: "white"
    // The row spans its list, which clips: the ring alone marks the focus, with no glow or grow
    // past the list's edges.
    glow: false
    focusRoom: 0

    onFocusChange: isFocused => { if (isFocused) FocusKit.ensureVisibleCentered(row) }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up && row.hasUp) {
            row.up()
            event.accepted = true
        }
    }

    Rectangle {
        objectName: "selectionMark"
        anchors.fill: parent
        radius: 8
        color: row.selected ? Theme.selectedSurface : "transparent"
    }

    AppIcon {
        id: kindIcon
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: row.kind.length > 0
        width: visible ? 15 : 0
        name: row.kind === "recent" ? "history" : "heart"
        size: 15
        color: !row.selected ? Theme.mutedText : row.kind === "recent" ? Theme.accent : Theme.danger
    }
    MarqueeText {
        objectName: "categoryLabel"
        anchors.left: kindIcon.right
        anchors.leftMargin: kindIcon.visible ? 8 : 0
        anchors.right: countText.visible ? countText.left : parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        text: row.label
        size: 14
        color: row.selected ? "white" : Theme.mutedText
        weight: row.selected ? Font.DemiBold : Font.Normal
        animate: row.focused || row.selected || row.mobile
    }
    AppText {
        id: countText
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: row.count > 0
        text: row.count
        size: 12
        color: Theme.dimText
    }
}
