import QtQuick
import Brelt

// A small outlined button ("Select all", "Unselect all").
FocusTile {
    id: button
    property string label

    radius: 8
    focusScale: 1.04
    implicitWidth: text.implicitWidth + 24
    implicitHeight: 32

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.hairline
        AppText {
            id: text
            anchors.centerIn: parent
            text: button.label
            size: 12
            color: Theme.mutedText
        }
    }
}
