import QtQuick
import Brelt

// Covers the list while a switch runs: the page takes no input until it ends.
Rectangle {
    color: Qt.rgba(0, 0, 0, 0.54)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }
    Column {
        anchors.centerIn: parent
        spacing: 14
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 46
            stroke: 4
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("common.loading")
            size: 14
        }
    }
}
