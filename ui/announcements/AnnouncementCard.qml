import QtQuick
import Brelt

// One announcement in the list: the level's colour bar, the pin when pinned, the title (two lines
// at most) and the whole body. It takes focus so arrow keys can walk a long list; it has no action.
FocusTile {
    id: card
    property string title
    property string body
    property bool pinned: false
    property color levelColor: Theme.primary

    radius: 12
    focusScale: 1.0
    implicitHeight: box.implicitHeight + 2 * borderWidth

    Rectangle {
        id: box
        anchors.fill: parent
        implicitHeight: texts.implicitHeight + 32
        radius: 12
        color: Theme.cardSurface
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.13)

        Rectangle {
            objectName: "levelBar"
            anchors.left: parent.left
            anchors.leftMargin: 16
            y: 16 + 2
            width: 4
            height: 40
            radius: 2
            color: card.levelColor
        }
        Column {
            id: texts
            anchors.left: parent.left
            anchors.leftMargin: 16 + 4 + 14
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 16
            spacing: 8

            Row {
                width: parent.width
                spacing: 6
                AppIcon {
                    objectName: "pinIcon"
                    visible: card.pinned
                    anchors.verticalCenter: parent.verticalCenter
                    name: "push_pin"
                    size: 14
                    color: Theme.accent
                }
                AppText {
                    objectName: "cardTitle"
                    width: parent.width - (card.pinned ? 20 : 0)
                    text: card.title
                    size: 16
                    font.weight: Font.DemiBold
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                }
            }
            AppText {
                objectName: "cardBody"
                visible: card.body.length > 0
                width: parent.width
                text: card.body
                size: 13
                color: Theme.mutedText
                wrapMode: Text.WordWrap
            }
        }
    }
}
