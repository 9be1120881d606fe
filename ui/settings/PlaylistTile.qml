import QtQuick
import Brelt

// One saved playlist: the active one is marked by its icon, border and fill. A tap switches to it;
// the two actions edit and remove it.
FocusTile {
    id: tile
    property string title
    property string subtitle
    property bool isActive: false
    signal edit()
    signal remove()

    radius: 14
    focusScale: 1.02
    implicitHeight: 68

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: tile.isActive ? Theme.selectedSurface : Theme.cardSurface
        border.width: 1
        border.color: tile.isActive ? Theme.primary : Theme.hairline

        AppIcon {
            id: leading
            objectName: "playlistIcon"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: tile.isActive ? "play_circle" : "playlist"
            size: 26
            color: tile.isActive ? Theme.accent : Theme.mutedText
        }
        Column {
            anchors.left: leading.right
            anchors.leftMargin: 14
            anchors.right: actions.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                width: parent.width
                text: tile.title
                size: 15
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppText {
                objectName: "playlistAddress"
                width: parent.width
                text: tile.subtitle
                size: 12
                color: Theme.mutedText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            PlaylistTileAction {
                objectName: "editAction"
                icon: "edit"
                onTap: tile.edit()
            }
            PlaylistTileAction {
                objectName: "deleteAction"
                icon: "delete"
                tint: Theme.danger
                onTap: tile.remove()
            }
        }
    }
}
