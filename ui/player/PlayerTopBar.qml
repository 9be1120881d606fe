import QtQuick
import Brelt

// Back arrow, title, the live badge, full screen and settings.
Item {
    id: bar
    property MpvPlayerController controller
    property PlayerScreenState screen

    implicitHeight: 48

    Row {
        id: leading
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        OverlayIconButton {
            objectName: "playerBack"
            icon: "arrow_back"
            iconSize: 26
            onTap: bar.screen.closePage()
        }
    }

    AppText {
        anchors.left: leading.right
        anchors.leftMargin: 8
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: bar.controller ? bar.controller.title : ""
        size: 20
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Rectangle {
            objectName: "playerLiveBadge"
            visible: bar.controller !== null && bar.controller.isLive
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + 16
            height: 24
            radius: 6
            color: Theme.danger
            AppText {
                id: badgeText
                anchors.centerIn: parent
                text: qsTr("live.live_badge")
                size: 12
                font.weight: Font.Bold
            }
        }
        OverlayIconButton {
            objectName: "playerFullscreen"
            icon: bar.controller && bar.controller.isFullscreen ? "fullscreen_exit" : "fullscreen"
            iconSize: 26
            onTap: {
                bar.screen.showControls()
                bar.controller.toggleFullscreen()
            }
        }
        OverlayIconButton {
            objectName: "playerSettings"
            icon: "settings"
            iconSize: 26
            onTap: bar.screen.openSheetFromControls("settings")
        }
    }
}
