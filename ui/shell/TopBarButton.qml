import QtQuick
import QtQuick.Controls
import Brelt

// A header button of the shell frame: the hub's icon button with a translated tooltip.
HubIconButton {
    id: button
    property string tooltip

    HoverHandler { id: hover }
    ToolTip.visible: tooltip.length > 0 && (button.focused || hover.hovered)
    ToolTip.text: tooltip
    ToolTip.delay: 400
}
