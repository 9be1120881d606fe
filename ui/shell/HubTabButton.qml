import QtQuick
import Brelt

FocusTile {
    id: tab
    property string label
    property bool selected: false

    implicitWidth: column.implicitWidth + 16 + 2 * borderWidth
    implicitHeight: column.implicitHeight + 8 + 2 * borderWidth
    focusScale: 1.06
    radius: 8
    glow: true
    clipContent: true

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 3
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: tab.label
            size: 14
            font.weight: tab.selected ? Font.Bold : Font.Medium
            color: tab.selected ? "white" : Theme.mutedText
        }
        PrimaryGradientFill {
            anchors.horizontalCenter: parent.horizontalCenter
            width: tab.selected ? 20 : 0
            height: 2.5
            radius: 2
        }
    }
}
