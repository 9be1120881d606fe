import QtQuick
import QtQuick.Controls
import Brelt

// The favourite folders of one kind (movies, or series with their episodes): a new folder by name,
// and each folder's rename and delete. The route argument says the kind.
AppPage {
    id: page

    FavouriteFoldersScreenState {
        id: folders
        routeArgument: page.routeArgument
    }
    Component.onDestruction: folders.dispose()

    // After an action the focus goes where the changed list wants it, once the rows are laid out.
    function focusAfterChange(row: int, control: string) {
        // A dialog opened meanwhile keeps the focus.
        if (FocusKit.isFocusInOverlayOver(page))
            return
        if (row < 0) {
            nameField.field.forceActiveFocus()
            return
        }
        list.positionViewAtIndex(row, ListView.Contain)
        const item = list.itemAtIndex(row) as FolderRow
        if (item)
            item.focusControl(control)
    }
    Connections {
        target: folders
        function onFocusRequested(row, control) {
            Qt.callLater(page.focusAfterChange, row, control) // qmllint disable type
        }
    }

    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            FocusKit.ensureVisibleCentered(page.Window.activeFocusItem)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Item {
        id: column
        width: Math.min(620, parent.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 24
        anchors.bottomMargin: 24

        Row {
            id: header
            width: parent.width
            spacing: 12
            BackButton {
                objectName: "foldersBack"
                autofocus: true
            }
            AppText {
                objectName: "foldersTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 56
                text: qsTr("vod.manage_folders")
                size: 22
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }

        Row {
            id: newFolderRow
            anchors.top: header.bottom
            anchors.topMargin: 20
            width: parent.width
            spacing: 12
            LoginTextField {
                id: nameField
                objectName: "newFolderName"
                width: parent.width - newButton.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                hint: qsTr("vod.folder_name")
                enterKeyType: Qt.EnterKeyDone
                text: folders.newFolderName
                // Down goes to the folders below the field, not to the button beside it; with no
                // folder below, on to the button as in any form.
                Keys.onDownPressed: event => event.accepted = FocusKit.move(nameField.field, Qt.Key_Down)
                onSubmitted: folders.createFolder()
                Connections {
                    target: nameField.field
                    function onTextEdited() {
                        folders.newFolderName = nameField.text
                    }
                }
            }
            FocusTile {
                id: newButton
                objectName: "newFolderButton"
                width: Math.max(140, newLabel.implicitWidth + 40)
                height: nameField.height
                anchors.verticalCenter: parent.verticalCenter
                radius: 10
                focusScale: 1.03
                onTap: folders.createFolder()
                PrimaryGradientFill {
                    anchors.fill: parent
                    radius: 8
                    AppText {
                        id: newLabel
                        anchors.centerIn: parent
                        text: qsTr("vod.new_folder")
                        size: 14
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        AppText {
            objectName: "noFolders"
            visible: !folders.hasFolders
            anchors.centerIn: list
            text: qsTr("vod.no_folders")
            size: 14
            color: Theme.mutedText
        }

        ListView {
            id: list
            objectName: "folderList"
            anchors.top: newFolderRow.bottom
            anchors.topMargin: 20
            anchors.bottom: parent.bottom
            width: parent.width
            visible: folders.hasFolders
            clip: true
            spacing: 8
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            model: folders.folders
            // Room for a focused button's growth at the list's edges.
            topMargin: 4
            bottomMargin: 4
            delegate: FolderRow {
                width: list.width
                onRename: folderId => folders.renameFolder(folderId)
                onRemove: folderId => folders.deleteFolder(folderId)
            }
        }
    }
}
