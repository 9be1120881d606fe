import QtQuick
import Brelt

// The primary button of the sign-in form; a spinner takes the label's place while a sign-in runs.
FocusTile {
    id: button
    property string label
    property bool busy: false

    radius: 12
    focusScale: 1.03
    implicitHeight: 52

    PrimaryGradientFill {
        anchors.fill: parent
        radius: 12
        opacity: button.busy ? 0.7 : 1.0

        AppText {
            anchors.centerIn: parent
            visible: !button.busy
            text: button.label
            size: 15
            font.weight: Font.DemiBold
        }
        Spinner {
            objectName: "submitSpinner"
            anchors.centerIn: parent
            visible: button.busy
            size: 22
            color: "white"
        }
    }
}
