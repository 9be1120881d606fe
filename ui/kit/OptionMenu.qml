import QtQuick
import QtQuick.Controls
import Brelt

// The menu of a choice button: one row per option, a tick on the current one, in the overlay layer
// at the button and inside the window. The overlay layer lies outside the page, so the menu takes
// the page's direction itself: in Arabic its rows start at the right.
Popup {
    id: menu

    required property Item anchorControl
    property var options: []
    // The label key of each option, in the order of the options.
    property var labelKeys: []
    property int current: 0
    // The icon of the rows other than the current one.
    property string icon
    property string entryPrefix: "entry"
    // Opened over the button instead of below it.
    property bool overButton: false
    property bool outlined: true

    signal chosen(int option)

    parent: Overlay.overlay
    padding: 6
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: anchorControl.forceActiveFocus()

    // Opens at the control; does nothing before both are laid out.
    function openAtButton() {
        const layer = Overlay.overlay
        if (!layer || anchorControl.width <= 0 || layer.width <= 0)
            return
        const control = anchorControl.mapToItem(layer, 0, 0, anchorControl.width, anchorControl.height)
        const below = overButton ? 0 : control.height + 4
        const origin = ViewRules.menuPosition(Qt.rect(control.x, control.y, control.width, below),
                                              Qt.size(implicitWidth, implicitHeight),
                                              Qt.size(layer.width, layer.height), I18n.rightToLeft)
        x = origin.x
        y = origin.y
        open()
    }

    background: Rectangle {
        objectName: menu.objectName + "Box"
        radius: 10
        color: Theme.cardSurface
        border.width: menu.outlined ? 1 : 0
        border.color: Theme.hairline
    }
    contentItem: Column {
        // The menu floats outside the page: it routes its own arrows.
        property bool focusBoundary: true
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        Keys.onPressed: event => event.accepted = FocusKit.traverseByKey(this, event.key)
        width: 220
        Repeater {
            model: menu.options
            delegate: FocusTile {
                id: entry
                required property var modelData
                required property int index
                readonly property bool isCurrent: modelData === menu.current
                objectName: menu.entryPrefix + modelData
                width: 220
                height: 42
                focusScale: 1.0
                radius: 8
                // The border and the fill show the focus: a glow would spill out of the menu.
                glow: false
                autofocus: isCurrent
                onTap: {
                    menu.close()
                    if (modelData !== menu.current)
                        menu.chosen(modelData)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: entry.focused ? Theme.selectedSurface : "transparent"
                }
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 10
                    AppIcon {
                        objectName: entry.objectName + "Icon"
                        anchors.verticalCenter: parent.verticalCenter
                        size: 16
                        name: entry.isCurrent ? "check" : menu.icon
                        color: entry.isCurrent ? Theme.accent : Theme.mutedText
                    }
                    AppText {
                        objectName: entry.objectName + "Label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr(menu.labelKeys[entry.index])
                        size: 13
                    }
                }
            }
        }
    }
}
