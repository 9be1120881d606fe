import QtQuick
import Brelt

// The header row of a settings sub-page: the back button, the title and, at the end, the page's
// own action (a save or add button) when it has one.
Item {
    id: header
    property string title
    default property alias trailing: actions.data

    implicitHeight: Math.max(back.height, actions.childrenRect.height)

    BackButton {
        id: back
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }
    AppText {
        objectName: "pageTitle"
        anchors.left: back.right
        anchors.leftMargin: 12
        anchors.right: actions.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        size: 22
        font.weight: Font.Bold
        elide: Text.ElideRight
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
