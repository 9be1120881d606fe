import QtQuick
import Brelt

Rectangle {
    id: box
    property string text

    implicitHeight: Math.max(icon.height, label.implicitHeight) + 24
    radius: 10
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.hairline

    AppIcon {
        id: icon
        name: "lightbulb"
        size: 18
        color: Theme.accent
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
    }
    AppText {
        id: label
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: box.text
        size: Theme.caption.size
        color: Theme.dimText
        wrapMode: Text.Wrap
    }
}
