import QtQuick
import Brelt

// The one back button of every page: a white arrow on a framed card-coloured square that goes one
// page back (home when there is none). The arrow turns with a right-to-left layout.
FocusTile {
    id: button
    objectName: "backButton"
    focusScale: 1.05
    radius: 10
    borderWidth: 2
    unfocusedOpacity: 1
    width: 44
    height: 44
    onTap: ShellActions.backOrHome()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.hairline

        AppIcon {
            anchors.centerIn: parent
            name: "arrow_back"
            size: 22
            color: "white"
            rotation: I18n.rightToLeft ? 180 : 0
        }
    }
}
