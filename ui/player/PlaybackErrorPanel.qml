import QtQuick
import Brelt

// The failure panel with retry and close. It takes the pointer, so a click on it does not reach the
// tap layer. The page keeps the keyboard: its key map moves between the two buttons and works the
// highlighted one.
Rectangle {
    id: panel
    objectName: "playbackErrorPanel"
    property MpvPlayerController controller
    property PlayerScreenState screen

    visible: controller !== null && controller.phase === PlaybackPhase.PlaybackPhase.failed
    color: "#EB05060C"

    MouseArea {
        anchors.fill: parent
    }

    Column {
        objectName: "playbackErrorContent"
        anchors.centerIn: parent
        spacing: 16
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error"
            color: Theme.danger
            size: 56
        }
        AppText {
            objectName: "playbackErrorText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("player.error")
            size: 18
            font.weight: Font.DemiBold
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            PanelButton {
                objectName: "errorRetry"
                label: qsTr("common.retry")
                primary: true
                highlighted: panel.screen !== null && panel.screen.errorButton === 0
                onActivated: panel.screen.activateErrorButton(0)
            }
            PanelButton {
                objectName: "errorClose"
                label: qsTr("common.close")
                highlighted: panel.screen !== null && panel.screen.errorButton === 1
                onActivated: panel.screen.activateErrorButton(1)
            }
        }
    }
}
