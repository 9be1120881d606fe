import QtQuick
import Brelt

// The detail pages' "move to folder" button: the folder the item's favourite is in, or the
// invitation to file it; activating it opens the folder picker. The page gives the item as its
// favourite record (FavouriteEntry's map) and keeps that binding current.
FocusTile {
    id: button
    property var entry: ({})
    readonly property alias inFolder: state.inFolder

    MoveToFolderButtonState {
        id: state
        entry: button.entry
    }

    implicitWidth: box.implicitWidth + 2 * borderWidth
    implicitHeight: 44 + 2 * borderWidth
    radius: 10
    focusScale: 1.05
    onTap: state.pickFolder()

    Rectangle {
        id: box
        anchors.fill: parent
        implicitWidth: content.implicitWidth + 28
        radius: 10
        color: Theme.cardSurface
        border.width: 1
        border.color: state.inFolder ? Theme.accent : Theme.hairline

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: state.inFolder ? "folder" : "create_new_folder"
                color: state.inFolder ? Theme.accent : "white"
                size: 18
            }
            AppText {
                objectName: "moveToFolderLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 180)
                text: state.inFolder ? state.folderName : qsTr("vod.move_to_folder")
                size: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
