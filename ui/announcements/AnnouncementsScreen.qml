import QtQuick
import QtQuick.Controls
import Brelt

// Every announcement in the shell frame. Opening the page reloads the list and, once that load
// has ended with the page still shown, marks everything as read.
AppPage {
    id: page

    AnnouncementsScreenState {
        id: announcements
        Component.onCompleted: initState()
    }
    Component.onDestruction: announcements.dispose()

    ShellScaffold {
        id: scaffold
        anchors.fill: parent
        destination: 4
        showSidebar: true
        onRefresh: announcements.reload()

        title: AppText {
            text: qsTr("nav.announcements")
            size: 24
            font.weight: Font.ExtraBold
            lineHeight: 1.2
        }

        // The list is built on its own: when it fails, the frame around it stays.
        PageSection {
            anchors.fill: parent
            view: "AnnouncementsBody.qml"
            properties: ({ announcements: announcements })
        }
    }
}
