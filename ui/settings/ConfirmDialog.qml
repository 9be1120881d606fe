import QtQuick
import Brelt

// Asks before a settings action: title, explanation and two buttons. Confirming closes the dialog
// with true; cancel, the barrier and the back key close it without.
DialogFrame {
    id: dialog
    property int overlayId
    property string title
    property string message
    property string cancelLabel
    property string confirmLabel
    property color confirmColor: Theme.danger
    property bool confirmFocused: false

    maximumWidth: 420
    width: 420

    AppText {
        objectName: "confirmTitle"
        width: parent.width
        text: dialog.title
        size: 16
        font.weight: Font.DemiBold
        wrapMode: Text.WordWrap
    }
    AppText {
        width: parent.width
        text: dialog.message
        size: 13
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
    Row {
        width: parent.width
        spacing: 12
        FocusTile {
            objectName: "confirmCancel"
            width: (parent.width - parent.spacing) / 2
            height: 48
            radius: 10
            autofocus: !dialog.confirmFocused
            onTap: Overlays.close(dialog.overlayId, false)
            DialogButton { anchors.fill: parent; label: dialog.cancelLabel }
        }
        FocusTile {
            objectName: "confirmAccept"
            width: (parent.width - parent.spacing) / 2
            height: 48
            radius: 10
            autofocus: dialog.confirmFocused
            onTap: Overlays.close(dialog.overlayId, true)
            DialogButton { anchors.fill: parent; label: dialog.confirmLabel; tint: dialog.confirmColor }
        }
    }
}
