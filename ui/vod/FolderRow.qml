import QtQuick
import Brelt

// One folder of the manager: its name and item count, and its rename and delete buttons. The row
// itself takes no focus; its two buttons do.
Rectangle {
    id: row
    required property int index
    required property string folderId
    required property string name
    required property int itemCount

    signal rename(string folderId)
    signal remove(string folderId)

    function focusControl(control: string) {
        (control === "edit" ? editButton : deleteButton).forceActiveFocus()
    }

    objectName: "folderRow_" + index
    height: 64
    radius: 12
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.hairline

    AppIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "folder"
        color: Theme.accent
        size: 22
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 14
        anchors.right: editButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            objectName: "folderName_" + row.index
            width: parent.width
            text: row.name
            size: 15
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        AppText {
            objectName: "folderCount_" + row.index
            width: parent.width
            text: I18n.format(qsTr("vod.folder_items"), {count: String(row.itemCount)})
            size: 12
            color: Theme.dimText
            elide: Text.ElideRight
        }
    }
    FolderIconButton {
        id: editButton
        objectName: "folderEdit_" + row.index
        anchors.right: deleteButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        icon: "edit"
        onTap: row.rename(row.folderId)
    }
    FolderIconButton {
        id: deleteButton
        objectName: "folderDelete_" + row.index
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        icon: "delete"
        tint: Theme.danger
        onTap: row.remove(row.folderId)
    }
}
