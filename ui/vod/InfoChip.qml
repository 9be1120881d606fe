import QtQuick
import Brelt

// A small rounded chip with a text and an optional leading icon.
Rectangle {
    id: chip
    property string text
    property string icon

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 28
    radius: 8
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.hairline

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.icon.length > 0
            name: chip.icon
            size: 14
            color: Theme.mutedText
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            size: 12
        }
    }
}
