import QtQuick
import Brelt

// The heart of a detail page: red and "In favourites" for a favourite, outlined otherwise.
FocusTile {
    id: button
    property bool favourite: false

    width: box.implicitWidth
    // As high as the move-to-folder button beside it.
    height: 44 + 2 * borderWidth
    focusScale: 1.04
    radius: 10

    Rectangle {
        id: box
        anchors.fill: parent
        implicitWidth: content.implicitWidth + 24
        radius: 10
        color: Theme.cardSurface
        border.width: 1
        border.color: button.favourite ? Theme.danger : Theme.hairline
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
                text: qsTr(button.favourite ? "vod.in_favorites" : "vod.add_favorite")
                size: 13
                font.weight: Font.DemiBold
            }
        }
    }
}
