import QtQuick
import Brelt

// The header's playlist, refresh and home buttons. The refresh spinner follows the shell-wide
// refreshing flag whatever the refresh action is.
Row {
    id: actions
    signal refresh()
    spacing: 8

    TopBarButton {
        objectName: "playlistButton"
        icon: "playlist"
        tooltip: qsTr("nav.change_playlist")
        onTap: ShellActions.openPlaylists()
    }
    TopBarButton {
        objectName: "refreshButton"
        icon: "refresh"
        tooltip: qsTr("nav.refresh")
        busy: ShellActions.isRefreshing
        onTap: actions.refresh()
    }
    TopBarButton {
        objectName: "homeButton"
        icon: "home"
        tooltip: qsTr("nav.home")
        onTap: ShellActions.goHome()
    }
}
