import QtQuick
import Brelt

Rectangle {
    id: chip
    property string timeText
    property string dateText

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 36
    radius: 10
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.hairline

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "clock"; size: 15; color: Theme.accent }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            // A column does not mirror its children: the anchors put both lines at the start side.
            AppText { anchors.left: parent.left; text: chip.timeText; size: 12; font.weight: Font.Bold }
            AppText { anchors.left: parent.left; text: chip.dateText; size: 9; color: Theme.dimText }
        }
    }
}
