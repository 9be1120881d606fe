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

    function showSortMenu() {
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

    OptionMenu {
        id: menu
        objectName: "sortMenu"
        anchorControl: button
        options: button.options
        labelKeys: options.map(option => SortModes.labelKey(option))
        current: button.current
        icon: "sort"
        entryPrefix: "sortEntry"
        onChosen: option => button.selected(option)
    }
}
