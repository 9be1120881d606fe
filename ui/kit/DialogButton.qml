import QtQuick
import Brelt

// The box of a dialog's button; callers wrap it in a FocusTile for focus and clicks.
Rectangle {
    id: button
    property string label
    // Transparent: the neutral look (hairline border, white label).
    property color tint: "transparent"
    readonly property bool tinted: tint.a > 0

    implicitWidth: text.implicitWidth + 32
    implicitHeight: 44
    radius: 10
    color: Theme.selectedSurface
    border.width: 1
    border.color: tinted ? tint : Theme.hairline
    AppText {
        id: text
        anchors.centerIn: parent
        text: button.label
        size: Theme.body.size
        color: button.tinted ? button.tint : "white"
    }
}
