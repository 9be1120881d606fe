import QtQuick
import Brelt

// Asks for the parental PIN. Closes with true once the PIN is verified; Cancel closes with false.
DialogFrame {
    id: dialog
    property int overlayId
    required property PinDialogState pinState

    maximumWidth: 360
    width: 360

    Connections {
        target: dialog.pinState
        function onVerified() { Overlays.close(dialog.overlayId, true) }
    }

    Row {
        // The dialog's width, so that a mirrored layout lays it from the right edge.
        width: parent.width
        spacing: 10
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "lock"
            size: 22
            color: Theme.primary
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("settings.parental_enter_pin")
            size: 18
            font.weight: Font.DemiBold
        }
    }
    PinField {
        objectName: "pinDialogField"
        width: parent.width
        large: true
        autofocus: true
        text: dialog.pinState.pin
        onTextChanged: dialog.pinState.pin = text
        onSubmitted: dialog.pinState.startSubmit()
    }
    AppText {
        objectName: "pinWrong"
        visible: dialog.pinState.wrong
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("settings.parental_wrong_pin")
        size: 13
        color: Theme.danger
    }
    Row {
        width: parent.width
        spacing: 12
        FocusTile {
            objectName: "pinCancel"
            width: (parent.width - parent.spacing) / 2
            height: 48
            radius: 10
            onTap: Overlays.close(dialog.overlayId, false)
            DialogButton { anchors.fill: parent; label: qsTr("settings.cancel") }
        }
        FocusTile {
            objectName: "pinUnlock"
            width: (parent.width - parent.spacing) / 2
            height: 48
            radius: 10
            onTap: dialog.pinState.tapUnlock()
            DialogButton { anchors.fill: parent; label: qsTr("settings.parental_unlock"); primary: true }
        }
    }
}
