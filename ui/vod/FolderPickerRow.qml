import QtQuick
import Brelt

// One row of the folder picker; the selected one is outlined and checked.
FocusTile {
    id: tile
    required property int index
    // role, folderId, name, labelKey, icon, count, selected, autofocus, result.
    required property var modelData
    readonly property bool selected: modelData.selected
    signal chosen(var result)

    objectName: "pickerRow_" + index
    height: 52
    radius: 12
    focusScale: 1.0
    autofocus: modelData.autofocus
    onTap: tile.chosen(modelData.result)

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: tile.selected ? Theme.selectedSurface : Theme.pageBackground
        border.width: 1
        border.color: tile.selected ? Theme.primary : Theme.hairline

        AppIcon {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: tile.modelData.icon
            color: Theme.accent
            size: 20
        }
        AppText {
            objectName: "pickerLabel_" + tile.index
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: count.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: tile.modelData.labelKey.length > 0 ? qsTr(tile.modelData.labelKey) : tile.modelData.name
            size: 14
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            id: count
            objectName: "pickerCount_" + tile.index
            anchors.right: check.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.modelData.count >= 0
            width: visible ? implicitWidth : 0
            text: String(tile.modelData.count)
            size: 12
            color: Theme.dimText
        }
        AppIcon {
            id: check
            objectName: "pickerCheck_" + tile.index
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.selected
            width: visible ? size : 0
            name: "check"
            color: Theme.primary
            size: 20
        }
    }
}
