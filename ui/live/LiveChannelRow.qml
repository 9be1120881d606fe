import QtQuick
import Brelt

// One channel: number (or its place in the list), logo, name, favourite heart and archive mark.
// The selected and favourite marks are the channel list's roles of the row.
FocusTile {
    id: row
    required property bool selected
    required property bool favourite
    property int position: 0
    property string channelName
    property string iconUrl
    // -1 when the channel has no number.
    property var channelNumber: -1
    property bool hasArchive: false
    property bool mobile: false

    height: 52
    focusScale: 1.0
    radius: 10
    unfocusedOpacity: 1.0
    // The selected row is marked in the primary colour: the focus ring is white.
    focusColor: "white"
    // The row spans its list, which clips: the ring alone marks the focus, with no glow or grow
    // past the list's edges.
    glow: false

    onFocusChange: isFocused => { if (isFocused) FocusKit.ensureVisibleCentered(row) }

    Rectangle {
        objectName: "selectionMark"
        anchors.fill: parent
        radius: 10
        color: row.selected ? Theme.selectedSurface : Theme.cardSurface
        border.width: 1
        border.color: row.selected ? Theme.primary : Qt.rgba(1, 1, 1, 0.13)
    }

    AppText {
        id: numberText
        objectName: "channelNumber"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        horizontalAlignment: Text.AlignHCenter
        text: row.channelNumber >= 0 ? row.channelNumber : row.position + 1
        size: 12
        color: Theme.dimText
        maximumLineCount: 1
    }
    ChannelLogo {
        id: logo
        anchors.left: numberText.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        iconUrl: row.iconUrl
        name: row.channelName
    }
    MarqueeText {
        objectName: "channelName"
        anchors.left: logo.right
        anchors.leftMargin: 10
        anchors.right: marks.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        text: row.channelName
        size: 14
        color: row.selected ? "white" : Theme.mutedText
        animate: row.focused || row.selected || row.mobile
    }
    Row {
        id: marks
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        AppIcon {
            objectName: "favouriteMark"
            visible: row.favourite
            name: "heart_filled"
            size: 13
            color: Theme.danger
        }
        AppIcon {
            visible: row.hasArchive
            name: "history"
            size: 14
            color: Theme.dimText
        }
    }
}
