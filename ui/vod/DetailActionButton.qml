import QtQuick
import Brelt

// A button of the detail pages' action rows: icon, label and an optional second line; the primary
// one is filled with the brand gradient, the others are dark with a faint border.
FocusTile {
    id: button
    property string icon
    property string label
    property string secondLine
    property bool primary: false

    width: content.implicitWidth + 36
    height: secondLine.length > 0 ? 56 : 46
    focusScale: 1.03
    radius: 12

    Item {
        anchors.fill: parent
        PrimaryGradientFill {
            anchors.fill: parent
            visible: button.primary
            radius: 12
        }
        Rectangle {
            anchors.fill: parent
            visible: !button.primary
            radius: 12
            color: Theme.cardSurface
            border.width: 1
            border.color: Theme.hairline
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.icon
                size: 20
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    objectName: "actionLabel"
                    text: button.label
                    size: 14
                    font.weight: Font.Bold
                }
                AppText {
                    objectName: "actionSecondLine"
                    visible: button.secondLine.length > 0
                    text: button.secondLine
                    size: 11
                    opacity: 0.85
                }
            }
        }
    }
}
