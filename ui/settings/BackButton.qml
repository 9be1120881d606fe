import QtQuick
import Brelt

// The back button of the settings' own pages: a white arrow that goes one page back.
FocusTile {
    id: button
    objectName: "backButton"
    focusScale: 1.0
    radius: 8
    borderWidth: 2
    unfocusedOpacity: 1
    width: 40
    height: 40
    onTap: ShellActions.backOrHome()

    AppIcon {
        anchors.centerIn: parent
        name: "arrow_back"
        size: 22
        rotation: I18n.rightToLeft ? 180 : 0
    }
}
