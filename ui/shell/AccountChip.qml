import QtQuick
import Brelt

Rectangle {
    id: chip
    property string icon
    property string label
    property string value
    property color valueColor: "white"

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
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: chip.icon; size: 15; color: Theme.accent }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            // A column does not mirror its children: the anchors put both lines at the start side.
            AppText { anchors.left: parent.left; text: chip.label; size: 9; color: Theme.dimText }
            AppText {
                objectName: "chipValue"
                anchors.left: parent.left
                text: chip.value
                size: 12
                font.weight: Font.Bold
                color: chip.valueColor
                width: Math.min(implicitWidth, 88)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
