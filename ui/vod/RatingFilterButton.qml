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

    function showRatingFilterMenu() {
        menu.openAtButton()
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

    OptionMenu {
        id: menu
        objectName: "ratingMenu"
        anchorControl: button
        options: VodGridRules.ratingFilters()
        labelKeys: options.map(option => VodGridRules.ratingFilterLabelKey(option))
        current: button.current
        icon: "star_outline"
        entryPrefix: "ratingEntry"
        overButton: true
        outlined: false
        onChosen: option => button.selected(option)
    }
}
