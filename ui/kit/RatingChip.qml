import QtQuick
import Brelt

Rectangle {
    id: chip
    property string text
    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 6
    radius: 6
    color: Theme.badgeScrim72
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        AppIcon { name: "star"; size: 13; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
        AppText { text: chip.text; size: 11; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
    }
}
