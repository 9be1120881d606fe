import QtQuick
import Brelt

// A choice: a radio mark and the label; the selected row is marked, bold, and takes the focus.
FocusTile {
    id: row
    property string label
    property bool selected: false

    width: parent ? parent.width : 0
    height: 46
    radius: 10
    focusScale: 1.0
    glow: false
    autofocus: selected

    Item {
        width: row.width - 2 * row.borderWidth
        height: row.height - 2 * row.borderWidth
        Rectangle {
            id: mark
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: row.selected ? Theme.accent : Theme.mutedText
            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: Theme.accent
                visible: row.selected
            }
        }
        AppText {
            anchors.left: mark.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            size: 15
            font.weight: row.selected ? Font.Bold : Font.Normal
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
