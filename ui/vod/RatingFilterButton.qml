import QtQuick
import QtQuick.Controls
import Brelt

// The rating filter: a chip with a star, the current filter and an arrow; a tap opens the menu of
// the four filters over it. Choosing another filter than the current one is reported.
FocusTile {
    id: button

    property int current: 0
    readonly property bool active: current !== 0
    readonly property bool menuOpen: menu.opened

    signal selected(int filter)

    implicitWidth: box.implicitWidth + 2 * borderWidth
    implicitHeight: box.implicitHeight + 2 * borderWidth
    focusScale: 1.0
    radius: 8
    glow: true
    clipContent: true

    onTap: showRatingFilterMenu()

    // Opens the menu over the button in the overlay layer; does nothing before both are laid out.
    function showRatingFilterMenu() {
        const layer = Overlay.overlay
        if (!layer || button.width <= 0 || layer.width <= 0)
            return
        const origin = button.mapToItem(layer, 0, 0)
        menu.x = Math.max(0, Math.min(origin.x, layer.width - 220))
        menu.y = Math.max(0, Math.min(origin.y, layer.height - menu.implicitHeight))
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
        border.color: button.active ? Theme.primary : Theme.hairline
        Row {
            id: row
            anchors.centerIn: parent
            AppIcon {
                objectName: "ratingStar"
                name: "star"
                size: 16
                color: button.active ? Theme.accent : Theme.mutedText
                anchors.verticalCenter: parent.verticalCenter
            }
            Item { width: 8; height: 1 }
            AppText {
                objectName: "ratingLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(VodGridRules.ratingFilterLabelKey(button.current))
                size: 13
            }
            Item { width: 2; height: 1 }
            AppIcon { name: "arrow_drop_down"; size: 18; color: Theme.mutedText; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Popup {
        id: menu
        objectName: "ratingMenu"
        parent: Overlay.overlay
        padding: 6
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: button.forceActiveFocus()
        background: Rectangle {
            radius: 10
            color: Theme.cardSurface
        }
        contentItem: Column {
            // The menu floats outside the page: it routes its own arrows.
            property bool focusBoundary: true
            Keys.onPressed: event => event.accepted = FocusKit.traverseByKey(this, event.key)
            width: 220
            Repeater {
                model: VodGridRules.ratingFilters()
                delegate: FocusTile {
                    id: entry
                    required property var modelData
                    readonly property bool isCurrent: modelData === button.current
                    objectName: "ratingEntry" + modelData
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
                            name: entry.isCurrent ? "check" : "star_outline"
                            color: entry.isCurrent ? Theme.accent : Theme.mutedText
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr(VodGridRules.ratingFilterLabelKey(entry.modelData))
                            size: 13
                        }
                    }
                }
            }
        }
    }
}
