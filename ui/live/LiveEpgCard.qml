import QtQuick
import Brelt

// One programme line: its caption over its title.
Rectangle {
    id: card
    property string caption
    property string text

    height: column.implicitHeight + 24
    radius: 10
    color: Theme.cardSurface
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.13)

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 12
        spacing: 4
        AppText {
            width: parent.width
            text: card.caption
            size: 12
            color: Theme.dimText
        }
        AppText {
            objectName: "epgText"
            width: parent.width
            text: card.text
            size: 14
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
