import QtQuick
import Brelt

// A button of the folder dialogs: 46 high on the page colour; primary (brand gradient), danger
// (red border and label) or plain (hairline border).
FocusTile {
    id: tile
    property string label
    property bool primary: false
    property bool danger: false

    height: 46
    radius: 10
    focusScale: 1.04
    DialogButton {
        anchors.fill: parent
        label: tile.label
        primary: tile.primary
        tint: tile.danger ? Theme.danger : "transparent"
        fill: Theme.pageBackground
        labelWeight: Font.DemiBold
    }
}
