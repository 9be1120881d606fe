import QtQuick
import Brelt

// The whole page until the first catalogue load has finished.
Item {
    Column {
        anchors.centerIn: parent
        spacing: 14
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 40
            stroke: 3
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("live.loading_channels")
            size: 14
            color: Theme.mutedText
        }
    }
}
