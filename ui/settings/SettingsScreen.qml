import QtQuick
import Brelt

// The settings hub: the title bar over a scrolling grid of tiles, three to a row. Each tile hands
// its index to the controller, which runs its action.
AppPage {
    id: page
    required property SettingsController controller

    // The focused tile is kept in sight: the grid runs below the fold, and a tile pressed there
    // unseen could sign the user out.
    FocusInView {}

    ShellScaffold {
        id: scaffold
        anchors.fill: parent
        destination: 5
        showSidebar: false
        onRefresh: ShellActions.refreshAll()

        title: Row {
            spacing: 10
            PrimaryGradientFill {
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 4
                radius: 2
            }
            AppText {
                objectName: "settingsTitle"
                text: qsTr("nav.settings")
                size: 24
                font.weight: Font.ExtraBold
            }
        }

        Flickable {
            id: grid
            objectName: "settingsGrid"
            // The tiles sit this far inside the clip on every side: a focused tile grows and glows.
            readonly property real focusRoom: 16
            readonly property real tileWidth: page.controller ? page.controller.tileWidth(width - 2 * focusRoom) : 0
            // Room under the last row for a notice (two lines and its margin from the bottom), so
            // that the focused tile can stand above the notice a tile's action shows.
            readonly property real noticeRoom: 120
            anchors.fill: parent
            contentWidth: width
            contentHeight: flow.implicitHeight + 2 * focusRoom + noticeRoom
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Flow {
                id: flow
                objectName: "settingsTiles"
                x: grid.focusRoom
                y: grid.focusRoom
                width: grid.width - 2 * grid.focusRoom
                spacing: 14

                Repeater {
                    model: page.controller ? page.controller.tiles : []
                    delegate: SettingsTile {
                        required property int index
                        required property var modelData
                        objectName: "settingsTile_" + index
                        width: grid.tileWidth
                        focusRoom: grid.focusRoom
                        icon: modelData.icon
                        label: qsTr(modelData.labelKey)
                        danger: modelData.danger
                        busy: modelData.busy && page.controller !== null && page.controller.updating
                        onTap: page.controller.activateTile(index)
                    }
                }
            }
        }
    }
}
