import QtQuick
import Brelt

// Offers to open the backend's speed-test page in the browser.
AppPage {
    id: page

    SpeedTestScreenState {
        id: speedTest
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Row {
        id: header
        x: 24
        y: 24
        spacing: 12
        BackButton { anchors.verticalCenter: parent.verticalCenter }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("settings.speedtest")
            size: 20
            font.weight: Font.ExtraBold
        }
    }

    SpeedTestPanel {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        onOpen: speedTest.openInBrowser()
    }
}
