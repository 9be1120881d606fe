import QtQuick
import Brelt

// A button in the brand gradient with an optional leading icon; while busy a white spinner takes
// the label's place and taps are ignored.
FocusTile {
    id: button
    property string label
    property string icon
    property bool busy: false
    property real fontSize: 15

    radius: 12
    focusScale: 1.03
    implicitHeight: 44
    implicitWidth: content.implicitWidth + 36

    PrimaryGradientFill {
        anchors.fill: parent
        radius: 12
        opacity: button.busy ? 0.7 : 1.0

        Row {
            id: content
            anchors.centerIn: parent
            visible: !button.busy
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.icon.length > 0
                name: button.icon
                size: 18
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                size: button.fontSize
                font.weight: Font.DemiBold
            }
        }
        Spinner {
            objectName: "buttonSpinner"
            anchors.centerIn: parent
            visible: button.busy
            size: 22
            color: "white"
        }
    }
}
