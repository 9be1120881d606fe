import QtQuick
import Brelt

// Asks before a playlist and its local data are removed; Delete holds the focus.
DialogFrame {
    id: dialog
    property int overlayId
    property string name

    maximumWidth: 420
    width: 420

    AppText {
        width: parent.width
        text: qsTr("settings.delete_playlist")
        size: 18
        font.weight: Font.DemiBold
    }
    AppText {
        width: parent.width
        text: I18n.format(qsTr("settings.delete_playlist_confirm"), { "name": dialog.name })
        size: 14
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
    Row {
        width: parent.width
        spacing: 12
        FocusTile {
            objectName: "deleteCancel"
            width: (parent.width - parent.spacing) / 2
            height: 48
            radius: 10
            onTap: Overlays.close(dialog.overlayId, false)
            DialogButton { anchors.fill: parent; label: qsTr("settings.cancel") }
        }
        FocusTile {
            objectName: "deleteConfirm"
            width: (parent.width - parent.spacing) / 2
            height: 48
            radius: 10
            autofocus: true
            onTap: Overlays.close(dialog.overlayId, true)
            DialogButton { anchors.fill: parent; label: qsTr("settings.delete"); tint: Theme.danger }
        }
    }
}
