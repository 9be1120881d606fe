import QtQuick
import Brelt

// Asks before the application closes; Cancel has the focus, so Enter alone changes nothing.
DialogFrame {
    id: dialog
    property int overlayId

    maximumWidth: 420
    width: 420

    AppText {
        width: parent.width
        text: qsTr("home.close_app")
        size: 18
        font.weight: Font.DemiBold
    }
    AppText {
        width: parent.width
        text: qsTr("home.close_app_confirm")
        size: 14
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
    Row {
        width: parent.width
        spacing: 12
        FocusTile {
            objectName: "closeCancel"
            width: (parent.width - parent.spacing) / 2
            height: 48
            radius: 10
            autofocus: true
            onTap: Overlays.close(dialog.overlayId, false)
            DialogButton { anchors.fill: parent; label: qsTr("common.cancel") }
        }
        FocusTile {
            objectName: "closeConfirm"
            width: (parent.width - parent.spacing) / 2
            height: 48
            radius: 10
            onTap: Overlays.close(dialog.overlayId, true)
            DialogButton { anchors.fill: parent; label: qsTr("common.yes"); tint: Theme.danger }
        }
    }
}
