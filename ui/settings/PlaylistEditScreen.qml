import QtQuick
import Brelt

// Adds a playlist, or edits the one passed in: name, source type, address (read-only, hidden, for
// one that came from a server code), user name and password, one error line and the progress
// through a server code's servers.
AppPage {
    id: page

    required property PlaylistsController controller

    readonly property bool m3u: form.sourceType === "m3u"
    readonly property bool busy: controller.busy

    PlaylistEditScreenState {
        id: form
        controller: page.controller
        argument: page.routeArgument
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The focused control is kept in sight.
    FocusInView {}

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(560, flick.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            spacing: 16

            SettingsPageHeader {
                width: parent.width
                title: form.editing ? qsTr("settings.edit_playlist") : qsTr("settings.add_playlist")
            }
            PlaylistFormField {
                objectName: "nameField"
                width: parent.width
                label: qsTr("settings.profile_name")
                autofocus: true
                text: form.name
                onTextChanged: form.name = text
            }
            PlaylistSourceToggle {
                objectName: "sourceToggle"
                width: parent.width
                value: form.sourceType
                onPicked: value => form.sourceType = value
            }
            PlaylistFormField {
                objectName: "urlField"
                width: parent.width
                label: page.m3u ? qsTr("login.m3u_url") : qsTr("login.server_url")
                hint: page.m3u ? "example.com/playlist.m3u" : "example.com:80"
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                readOnly: form.poolCodeProfile
                text: form.url
                onTextChanged: form.url = text
            }
            PlaylistFormField {
                objectName: "userField"
                visible: !page.m3u
                width: parent.width
                label: qsTr("login.username")
                inputMethodHints: Qt.ImhNoAutoUppercase
                text: form.user
                onTextChanged: form.user = text
            }
            PlaylistFormField {
                objectName: "passField"
                visible: !page.m3u
                width: parent.width
                label: qsTr("login.password")
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
                hiddenText: true
                text: form.pass
                onTextChanged: form.pass = text
                onSubmitted: form.startSubmit()
            }
            AppText {
                objectName: "formError"
                visible: form.errorKey.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: visible ? qsTr(form.errorKey) : ""
                size: 13
                color: Theme.danger
            }
            AppText {
                objectName: "poolProgress"
                visible: page.busy && page.controller.poolTotal !== 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: visible ? I18n.format(qsTr("login.pool_trying"), {
                                            "n": String(page.controller.poolAttempt),
                                            "total": String(page.controller.poolTotal)
                                        }) : ""
                size: 13
                color: Theme.accent
            }
            SettingsGradientButton {
                objectName: "savePlaylistButton"
                width: parent.width
                implicitHeight: 52
                label: qsTr("settings.save_playlist")
                busy: page.busy
                onTap: if (!page.busy) form.startSubmit()
            }
        }
    }
}
