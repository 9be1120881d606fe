import QtQuick
import Brelt

// A row of the settings' choice dialogs: the label in a rounded box; the current row is filled,
// edged in the primary colour and ends with a check mark.
FocusTile {
    id: row
    property string label
    property bool current: false
    // What stands before the label (the theme rows' colour dots).
    property alias leading: leadingHolder.data

    focusScale: 1.01
    radius: 10
    borderWidth: 2
    unfocusedOpacity: 1
    autofocus: current
    height: 52

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: row.current ? Theme.selectedSurface : "transparent"
        border.width: 1
        border.color: row.current ? Theme.primary : Theme.hairline

        Row {
            id: leadingHolder
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
        }
        AppText {
            anchors.left: leadingHolder.right
            anchors.leftMargin: leadingHolder.children.length > 0 ? 10 : 0
            anchors.right: check.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            size: 14
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        AppIcon {
            id: check
            objectName: "choiceCheck"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            visible: row.current
            name: "check"
            size: 18
            color: Theme.accent
        }
    }
}
