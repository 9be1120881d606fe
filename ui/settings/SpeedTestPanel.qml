import QtQuick
import Brelt

// The speedometer, a line of explanation and the button that opens the page in the browser.
Item {
    id: panel
    signal open()

    Column {
        anchors.centerIn: parent
        width: Math.min(420, panel.width - 48)
        spacing: 16

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "speed"
            size: 64
        }
        AppText {
            width: parent.width
            text: qsTr("settings.speedtest_desktop")
            size: 13
            color: Theme.mutedText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        FocusTile {
            objectName: "speedTestOpen"
            anchors.horizontalCenter: parent.horizontalCenter
            width: openLabel.implicitWidth + 48
            height: 44
            focusScale: 1.05
            radius: 10
            borderWidth: 2
            unfocusedOpacity: 1
            autofocus: true
            onTap: panel.open()

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: Theme.accent
                AppText {
                    id: openLabel
                    anchors.centerIn: parent
                    text: qsTr("settings.speedtest_open_browser")
                    size: 13
                    color: Theme.pageBackground
                }
            }
        }
    }
}
