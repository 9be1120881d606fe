import QtQuick
import Brelt

// Which categories of the three kinds need the PIN. Save stores the set and goes back; back
// alone stores nothing, and the edits stay while the parental page is open.
AppPage {
    id: page

    required property ParentalControlsController controller

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The focused control is kept in sight.
    FocusInView {}

    SettingsPageHeader {
        id: header
        width: Math.min(620, page.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        title: qsTr("settings.parental_manage_locks")
        SettingsGradientButton {
            objectName: "saveLocksButton"
            label: qsTr("settings.save_playlist")
            busy: page.controller.busy
            onTap: if (!busy) page.controller.startSaveLocks()
        }
    }

    Spinner {
        objectName: "loadingSpinner"
        visible: page.controller.loading
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: header.bottom
        anchors.topMargin: 48
        size: 32
        stroke: 3
    }

    Flickable {
        id: flick
        visible: !page.controller.loading
        width: header.width
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: sections.implicitHeight + 2 * sections.focusRoom
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: sections
            // Room inside the clip for the grow of a focused select-all button at the edges.
            readonly property real focusRoom: 6
            x: focusRoom
            y: focusRoom
            width: flick.width - 2 * focusRoom
            LockSection {
                width: parent.width
                controller: page.controller
                categories: page.controller.liveCategories
                title: qsTr("nav.live_tv")
                kind: "live"
            }
            LockSection {
                width: parent.width
                controller: page.controller
                categories: page.controller.movieCategories
                title: qsTr("nav.movies")
                kind: "movie"
                visible: !page.controller.playlistSession
            }
            LockSection {
                width: parent.width
                controller: page.controller
                categories: page.controller.seriesCategories
                title: qsTr("nav.series")
                kind: "series"
                visible: !page.controller.playlistSession
            }
        }
    }
}
