import QtQuick
import QtQuick.Controls
import Brelt

// The sort control: shows the current mode and opens a menu of the offered modes below itself.
// Choosing a mode other than the current one is reported through `selected`.
FocusTile {
    id: button

    property int current: 0
    property var options: SortModes.all
    readonly property bool menuOpen: menu.opened

    signal selected(int mode)

    implicitWidth: box.implicitWidth + 2 * borderWidth
    implicitHeight: box.implicitHeight + 2 * borderWidth
    focusScale: 1.0
    radius: 8
    glow: true
    clipContent: true

    onTap: showSortMenu()

    // Opens the menu at the button's box in the overlay layer; does nothing before both are laid out.
    function showSortMenu() {
        const layer = Overlay.overlay
        if (!layer || button.width <= 0 || layer.width <= 0)
            return
        const origin = button.mapToItem(layer, 0, button.height + 4)
        menu.x = origin.x
        menu.y = origin.y
        menu.open()
    }

    Rectangle {
        id: box
        anchors.fill: parent
        implicitWidth: row.implicitWidth + 20
        implicitHeight: 36
        radius: 8
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.hairline
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 0
            AppIcon { name: "sort"; size: 16; color: Theme.mutedText; anchors.verticalCenter: parent.verticalCenter }
            Item { width: 8; height: 1 }
            AppText {
                objectName: "sortLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(SortModes.labelKey(button.current))
                size: 13
            }
            Item { width: 2; height: 1 }
            AppIcon { name: "arrow_drop_down"; size: 18; color: Theme.mutedText; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Popup {
        id: menu
        objectName: "sortMenu"
        parent: Overlay.overlay
        padding: 6
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: button.forceActiveFocus()
        background: Rectangle {
            radius: 10
            color: Theme.cardSurface
            border.width: 1
            border.color: Theme.hairline
        }
        contentItem: Column {
            // The menu floats outside the page: it routes its own arrows.
            property bool focusBoundary: true
            Keys.onPressed: event => event.accepted = FocusKit.traverseByKey(this, event.key)
            width: 220
            Repeater {
                model: button.options
                delegate: FocusTile {
                    id: entry
                    required property var modelData
                    readonly property bool isCurrent: modelData === button.current
                    objectName: "sortEntry" + modelData
                    width: 220
                    height: 42
                    focusScale: 1.0
                    radius: 8
                    autofocus: isCurrent
                    onTap: {
                        menu.close()
                        if (modelData !== button.current)
                            button.selected(modelData)
                    }
                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        spacing: 10
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 16
                            name: entry.isCurrent ? "check" : "sort"
                            color: entry.isCurrent ? Theme.accent : Theme.mutedText
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr(SortModes.labelKey(entry.modelData))
                            size: 13
                        }
                    }
                }
            }
        }
    }
}
