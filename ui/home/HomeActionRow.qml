import QtQuick
import Brelt

// The three action tiles under the announcements: refresh, settings and close the application.
Row {
    id: actions
    required property HomeScreenState home
    property bool compact: false
    property real focusRoom: 0
    readonly property real tileWidth: (width - 2 * spacing) / 3

    spacing: compact ? 12 : 18
    HomeActionTile {
        objectName: "refreshTile"
        width: actions.tileWidth
        focusRoom: actions.focusRoom
        compact: actions.compact
        title: qsTr("nav.refresh")
        subtitle: qsTr("home.refresh_sub")
        icon: "refresh"
        busy: ShellActions.isRefreshing
        onTap: ShellActions.refreshAll()
    }
    HomeActionTile {
        objectName: "settingsTile"
        width: actions.tileWidth
        focusRoom: actions.focusRoom
        compact: actions.compact
        title: qsTr("nav.settings")
        subtitle: qsTr("home.settings_sub")
        icon: "settings"
        onTap: actions.home.openSettings()
    }
    HomeActionTile {
        objectName: "closeAppTile"
        width: actions.tileWidth
        focusRoom: actions.focusRoom
        compact: actions.compact
        title: qsTr("home.close_app")
        subtitle: qsTr("home.close_app_sub")
        icon: "exit"
        danger: true
        onTap: actions.home.askCloseApplication()
    }
}
