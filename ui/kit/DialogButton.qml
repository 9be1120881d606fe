import QtQuick
import Brelt

// The box of a dialog's button; callers wrap it in a FocusTile for focus and clicks.
Rectangle {
    id: button
    property string label
    // Transparent: the neutral look (hairline border, white label).
    property color tint: "transparent"
    readonly property bool tinted: tint.a > 0
    // Filled with the brand gradient, without a border, white label.
    property bool primary: false
    property color fill: Theme.selectedSurface
    property int labelWeight: Font.Normal

    implicitWidth: text.implicitWidth + 32
    implicitHeight: 44
    radius: 10
    color: primary ? "transparent" : fill
    border.width: primary ? 0 : 1
    border.color: tinted ? tint : Theme.hairline

    PrimaryGradientFill {
        anchors.fill: parent
        visible: button.primary
        radius: button.radius
    }
    AppText {
        id: text
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 16)
        elide: Text.ElideRight
        text: button.label
        size: Theme.body.size
        font.weight: button.labelWeight
        color: button.tinted && !button.primary ? button.tint : "white"
    }
}
