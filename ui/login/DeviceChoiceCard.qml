import QtQuick
import Brelt

// One answer of the device set-up page: icon, title, hint and the selection mark, highlighted when
// it is the current choice.
FocusTile {
    id: card
    property string icon
    property string title
    property string hint
    property bool selected: false
    property real iconSize: 48

    radius: 16
    focusScale: 1.03

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: card.selected ? Theme.selectedSurface : Theme.cardSurface
        border.width: card.selected ? 2 : 1
        border.color: card.selected ? Theme.primary : Theme.hairline

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 10

            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: card.icon
                size: card.iconSize
                color: card.selected ? Theme.primary : Theme.mutedText
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.title
                size: 18
                font.weight: card.selected ? Font.ExtraBold : Font.DemiBold
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: card.hint
                size: 13
                color: Theme.mutedText
            }
            // The selection mark: a filled check circle, or an empty ring.
            AppIcon {
                objectName: "selectionMark"
                anchors.horizontalCenter: parent.horizontalCenter
                name: card.selected ? "check_circle" : "circle"
                size: 22
                color: card.selected ? Theme.primary : Theme.dimText
            }
        }
    }
}
