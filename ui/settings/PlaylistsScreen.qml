import QtQuick
import Brelt

// The saved playlists: switch to one, edit or remove it, or add another.
AppPage {
    id: page

    required property PlaylistsController controller

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The focused playlist, or its edit and remove buttons, is kept in sight.
    FocusInView {}

    SettingsPageHeader {
        id: header
        width: Math.min(620, page.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        title: qsTr("settings.change_playlist")
        SettingsGradientButton {
            objectName: "addPlaylistButton"
            icon: "add"
            label: qsTr("settings.add_playlist")
            onTap: page.controller.add()
        }
    }

    ListView {
        id: list
        objectName: "playlistList"
        // The tiles sit this far inside the clip: a focused tile grows and glows into it.
        readonly property real focusRoom: 12
        width: header.width + 2 * focusRoom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: header.bottom
        anchors.topMargin: 20 - focusRoom
        anchors.bottom: parent.bottom
        topMargin: focusRoom
        bottomMargin: focusRoom
        spacing: 10
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: page.controller.profiles
        // The view gives the focus to its current row as it lists the rows: that is the active one.
        currentIndex: page.controller.profiles.activeRow
        delegate: PlaylistTile {
            required property int index
            required property string name
            required property string address
            required property bool active
            objectName: "playlistTile" + index
            x: list.focusRoom
            width: list.width - 2 * list.focusRoom
            focusRoom: list.focusRoom
            title: name
            subtitle: address
            isActive: active
            autofocus: active
            onTap: page.controller.select(index)
            onEdit: page.controller.edit(index)
            onRemove: page.controller.confirmDelete(index)
        }
    }

    PlaylistSwitchOverlay {
        objectName: "switchOverlay"
        anchors.fill: parent
        visible: page.controller.busy
    }
}
