import QtQuick
import Brelt

// One floating message: an optional title over the message text.
Rectangle {
    id: bar
    property string title
    property string message

    width: Math.min(parent ? parent.width - 48 : 480, Math.max(titleText.implicitWidth, messageText.implicitWidth) + 40)
    height: column.implicitHeight + 24
    radius: 12
    color: Theme.surface
    border.color: Theme.hairline
    border.width: 1

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 4
        AppText {
            id: titleText
            width: parent.width
            visible: text.length > 0
            text: bar.title
            size: 15
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        AppText {
            id: messageText
            width: parent.width
            visible: text.length > 0
            text: bar.message
            size: 13
            color: Theme.mutedText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
