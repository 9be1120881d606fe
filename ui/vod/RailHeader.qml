import QtQuick
import Brelt

// A rail's title line: a short gradient bar, the title and the "view all" action at the end.
Item {
    id: header
    property string title
    signal viewAll()

    height: 36

    PrimaryGradientFill {
        id: bar
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: 18
        radius: 2
    }
    AppText {
        anchors.left: bar.right
        anchors.leftMargin: 10
        anchors.right: viewAllTile.left
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        size: 16
        font.weight: Font.Bold
        elide: Text.ElideRight
    }
    FocusTile {
        id: viewAllTile
        objectName: "viewAll"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: label.implicitWidth + 20
        height: 32
        radius: 8
        focusScale: 1.04
        onTap: header.viewAll()
        AppText {
            id: label
            anchors.centerIn: parent
            text: qsTr("vod.view_all")
            size: 13
            color: Theme.accent
        }
    }
}
