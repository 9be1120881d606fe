import QtQuick
import Brelt

// Adds the selected channel to the favourites or takes it out.
FocusTile {
    id: button
    required property LiveTvController controller
    readonly property bool favourite: controller !== null && controller.selectedChannelFavourite

    width: box.implicitWidth
    height: 38
    focusScale: 1.04
    radius: 10

    onTap: controller.toggleFavouriteOfSelected()

    Rectangle {
        id: box
        anchors.fill: parent
        implicitWidth: content.implicitWidth + 24
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: button.favourite ? Theme.danger : Qt.rgba(1, 1, 1, 0.13)
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.favourite ? "heart_filled" : "heart"
                size: 16
                color: button.favourite ? Theme.danger : "white"
            }
            AppText {
                objectName: "favouriteLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(button.favourite ? "live.favorited" : "live.favorite")
                size: 13
            }
        }
    }
}
