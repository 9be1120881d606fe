import QtQuick
import Brelt

// Where a favourite is filed: no folder, one of the folders (with its item count), or the folder
// manager. The rows come ready from the C++ side; each closes the dialog with its result.
DialogFrame {
    id: dialog
    property int overlayId
    property var rows: []
    property int focusRow: 0

    readonly property real windowHeight: Window.height > 0 ? Window.height : 568

    maximumWidth: 460
    width: 460

    AppText {
        id: title
        width: parent.width
        text: qsTr("vod.move_to_folder")
        size: 18
        font.weight: Font.DemiBold
    }
    ListView {
        id: list
        objectName: "pickerList"
        width: parent.width
        // Shrinks to its rows, scrolls beyond the dialog's 520 px.
        height: Math.min(contentHeight + topMargin + bottomMargin,
                         Math.min(520, dialog.windowHeight - 48) - 2 * dialog.padding - title.height - dialog.spacing)
        clip: true
        spacing: 8
        topMargin: 2
        bottomMargin: 2
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: dialog.rows
        currentIndex: dialog.focusRow
        delegate: FolderPickerRow {
            id: pickerRow
            width: list.width
            onChosen: result => Overlays.close(dialog.overlayId, result)
            onFocusChange: focused => {
                if (focused)
                    list.positionViewAtIndex(pickerRow.index, ListView.Contain)
            }
        }
    }
}
