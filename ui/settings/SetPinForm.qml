import QtQuick
import Brelt

// The new PIN and its confirmation. The typed digits go with the form.
Column {
    id: form
    required property ParentalControlsController controller

    spacing: 14

    SetPinFormState {
        id: formState
        controller: form.controller
    }

    AppText {
        width: parent.width
        text: qsTr("settings.parental_set_hint")
        wrapMode: Text.WordWrap
        size: 14
        color: Theme.mutedText
    }
    PinField {
        id: newPin
        objectName: "newPinField"
        width: parent.width
        label: qsTr("settings.parental_new_pin")
        text: formState.newPin
        onTextChanged: formState.newPin = text
        onSubmitted: confirmPin.field.forceActiveFocus()
    }
    PinField {
        id: confirmPin
        objectName: "confirmPinField"
        width: parent.width
        label: qsTr("settings.parental_confirm_pin")
        text: formState.confirmPin
        onTextChanged: formState.confirmPin = text
        onSubmitted: formState.startSubmit()
    }
    AppText {
        objectName: "pinFormError"
        visible: formState.errorKey.length > 0
        width: parent.width
        wrapMode: Text.WordWrap
        text: visible ? qsTr(formState.errorKey) : ""
        size: 13
        color: Theme.danger
    }
    SettingsGradientButton {
        objectName: "savePinButton"
        width: parent.width
        implicitHeight: 52
        label: qsTr("settings.parental_save_pin")
        onTap: formState.startSubmit()
    }
}
