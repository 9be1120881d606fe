import QtQuick
import Brelt

// One of the home page's action tiles; the danger variant is red, and a busy tile shows a spinner
// in place of its icon (it stays tappable).
FocusTile {
    id: tile
    property string title
    property string subtitle
    property string icon
    property bool danger: false
    property bool busy: false
    property bool compact: false
    readonly property color tint: danger ? Theme.danger : Theme.accent

    focusScale: 1.02
    radius: 12
    borderWidth: 2
    unfocusedOpacity: 1
    glow: true
    implicitHeight: compact ? 60 : 72

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: tile.danger ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.14) : Theme.cardSurface
        border.width: 1
        border.color: tile.danger ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.6) : Theme.hairline

        Rectangle {
            id: iconBox
            readonly property real side: tile.compact ? 34 : 40
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: side
            height: side
            radius: 10
            color: tile.danger ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.14) : Theme.selectedSurface
            border.width: tile.danger ? 1 : 0
            border.color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.6)
            AppIcon {
                anchors.centerIn: parent
                visible: !tile.busy
                name: tile.icon
                size: iconBox.side * 0.5
                color: tile.tint
            }
            Spinner {
                objectName: "actionSpinner"
                anchors.centerIn: parent
                visible: tile.busy
                size: iconBox.side * 0.5
                color: Theme.accent
            }
        }
        Column {
            anchors.left: iconBox.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                width: parent.width
                text: tile.title
                size: 14
                font.weight: Font.DemiBold
                color: tile.danger ? Theme.danger : "white"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppText {
                width: parent.width
                text: tile.subtitle
                size: 11
                color: Theme.mutedText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        AppIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 16
            color: Theme.mutedText
            rotation: I18n.rightToLeft ? 180 : 0
        }
    }
}
