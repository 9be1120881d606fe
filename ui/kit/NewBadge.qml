import QtQuick
import Brelt

Rectangle {
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 6
    color: Theme.primary
    AppText {
        id: label
        anchors.centerIn: parent
        text: "NEW"
        size: 12
        font.weight: Font.Bold
        font.letterSpacing: 1
    }
}
