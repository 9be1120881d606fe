import QtQuick
import Brelt

// The play mark shown while there is no picture: a play circle over "play".
Item {
    id: idle
    Column {
        anchors.centerIn: parent
        spacing: 8
        scale: Math.min(1, idle.width / Math.max(1, implicitWidth), idle.height / Math.max(1, implicitHeight))
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "play_circle"
            size: 56
            color: Theme.accent
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("live.play")
            size: 14
            color: Theme.mutedText
        }
    }
}
