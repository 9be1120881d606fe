import QtQuick
import Brelt

// A header button of the shell frame: the hub's icon button with a translated tooltip.
HubIconButton {
    id: button
    property string tooltip

    HoverHandler { id: hover }
    AppToolTip {
        objectName: button.objectName + "Tip"
        text: button.tooltip
        visible: button.tooltip.length > 0 && (button.focused || hover.hovered)
    }
}
