import QtQuick
import Brelt

// One kind's categories on the locks page, with its select-all and unselect-all buttons; nothing
// at all while the list is empty.
Column {
    id: section
    required property ParentalControlsController controller
    required property CategoryChecklistModel categories
    property string title
    // "live", "movie" or "series".
    property string kind

    visible: categories.count > 0
    spacing: 8
    bottomPadding: 16

    Item {
        width: parent.width
        height: buttons.height
        AppText {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: section.title
            size: 16
            font.weight: Font.DemiBold
        }
        Row {
            id: buttons
            anchors.right: parent.right
            spacing: 8
            SmallTextButton {
                objectName: section.kind + "SelectAll"
                label: qsTr("settings.select_all")
                onTap: section.controller.selectAll(section.kind)
            }
            SmallTextButton {
                objectName: section.kind + "UnselectAll"
                label: qsTr("settings.unselect_all")
                onTap: section.controller.unselectAll(section.kind)
            }
        }
    }
    Repeater {
        model: section.categories
        delegate: CategoryLockRow {
            required property int index
            required property string key
            required property string name
            required property bool checked
            objectName: section.kind + "LockRow" + index
            width: section.width
            label: name
            marked: checked
            onTap: section.controller.toggleLock(key)
        }
    }
}
