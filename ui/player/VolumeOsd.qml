import QtQuick
import Brelt

// The volume bar in the middle of the picture for a moment after each change; clicks pass through.
Item {
    id: osd
    objectName: "volumeOsd"
    property MpvPlayerController controller
    property PlayerScreenState screen
    readonly property real volume: controller ? Math.max(0, Math.min(1, controller.volume)) : 0

    visible: screen !== null && screen.centre === PlayerScreenState.Volume

    Rectangle {
        objectName: "volumeOsdBox"
        anchors.centerIn: parent
        width: 200
        height: 112
        radius: 16
        color: "#B3000000"
        Column {
            anchors.centerIn: parent
            spacing: 14
            AppIcon {
                objectName: "volumeOsdIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                name: PlayerText.volumeIconName(osd.volume)
                size: 36
            }
            Rectangle {
                width: 150
                height: 6
                radius: 3
                color: "#40FFFFFF"
                Rectangle {
                    objectName: "volumeOsdFill"
                    width: parent.width * osd.volume
                    height: parent.height
                    radius: 3
                    color: Theme.accent
                }
            }
        }
    }
}
