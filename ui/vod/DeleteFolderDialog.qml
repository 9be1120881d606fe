import QtQuick
import Brelt

// Asks before a folder goes; Cancel has the focus, so Enter alone deletes nothing. The favourites
// in the folder stay favourites.
DialogFrame {
    id: dialog
    property int overlayId
    property string folderName

    maximumWidth: 420
    width: 420

    AppText {
        width: parent.width
        text: qsTr("vod.delete_folder")
        size: 18
        font.weight: Font.DemiBold
    }
    AppText {
        objectName: "deleteMessage"
        width: parent.width
        text: I18n.format(qsTr("vod.delete_folder_confirm"), {name: dialog.folderName})
        size: 14
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
    Row {
        width: parent.width
        spacing: 12
        FolderDialogButton {
            objectName: "deleteCancel"
            width: (parent.width - parent.spacing) / 2
            label: qsTr("common.cancel")
            autofocus: true
            onTap: Overlays.close(dialog.overlayId, false)
        }
        FolderDialogButton {
            objectName: "deleteConfirm"
            width: (parent.width - parent.spacing) / 2
            label: qsTr("vod.delete_folder")
            danger: true
            onTap: Overlays.close(dialog.overlayId, true)
        }
    }
}
