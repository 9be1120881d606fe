import QtQuick
import Brelt

// One category with its mark: an icon that shows the state, the name and a check box. A tap (or
// a select key) toggles the mark.
FocusTile {
    id: row
    property string label
    property bool marked: false
    property string checkedIcon
    property string uncheckedIcon

    radius: 10
    focusScale: 1.0
    implicitHeight: 52

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.hairline

        AppIcon {
            id: stateIcon
            objectName: "stateIcon"
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: row.marked ? row.checkedIcon : row.uncheckedIcon
            size: 20
            color: row.marked ? Theme.primary : Theme.mutedText
        }
        AppText {
            anchors.left: stateIcon.right
            anchors.leftMargin: 12
            anchors.right: box.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            size: 14
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            id: box
            objectName: "checkBox"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 4
            color: row.marked ? Theme.primary : "transparent"
            border.width: row.marked ? 0 : 1
            border.color: Theme.hairline
            AppIcon {
                anchors.centerIn: parent
                visible: row.marked
                name: "check"
                size: 14
            }
        }
    }
}
