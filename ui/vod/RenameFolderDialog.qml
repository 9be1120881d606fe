import QtQuick
import Brelt

// A new name for a folder, pre-filled with the current one. Save or Enter closes with the text
// typed; Cancel and a dismissal close without one.
DialogFrame {
    id: dialog
    property int overlayId
    property string currentName

    maximumWidth: 420
    width: 420

    AppText {
        width: parent.width
        text: qsTr("vod.rename_folder")
        size: 18
        font.weight: Font.DemiBold
    }
    LoginTextField {
        id: nameField
        objectName: "renameField"
        width: parent.width
        hint: qsTr("vod.folder_name")
        enterKeyType: Qt.EnterKeyDone
        autofocus: true
        Component.onCompleted: text = dialog.currentName
        onSubmitted: Overlays.close(dialog.overlayId, nameField.text)
    }
    Row {
        width: parent.width
        spacing: 12
        FolderDialogButton {
            objectName: "renameCancel"
            width: (parent.width - parent.spacing) / 2
            label: qsTr("common.cancel")
            onTap: Overlays.close(dialog.overlayId)
        }
        FolderDialogButton {
            objectName: "renameSave"
            width: (parent.width - parent.spacing) / 2
            label: qsTr("settings.save_playlist")
            primary: true
            onTap: Overlays.close(dialog.overlayId, nameField.text)
        }
    }
}
