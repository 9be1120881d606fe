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

        AnnouncementListSkeleton {
            objectName: "announcementSkeleton"
            visible: announcements.bodyMode === "skeleton"
            width: parent.width
        }

        ListView {
            id: list
            objectName: "announcementList"
            visible: announcements.bodyMode === "list"
            anchors.fill: parent
            keyNavigationEnabled: false
            spacing: 12
            footer: Item { width: 1; height: 12 }
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            model: announcements.items
            property bool pullRefreshing: false

            delegate: AnnouncementCard {
                id: card
                readonly property int row: index
                objectName: "announcementCard_" + index
                width: list.width
                title: model.title
                body: model.body
                pinned: model.pinned
                levelColor: model.levelColor
                onFocusChange: focused => {
                    if (focused)
                        list.positionViewAtIndex(card.row, ListView.Contain)
                }
            }

            // Pulling the list down past its top edge reloads it.
            onDragEnded: if (contentY < -64) {
                pullRefreshing = true
                announcements.reload()
            }
            Connections {
                target: announcements
                function onBodyChanged() {
                    if (!announcements.loading)
                        list.pullRefreshing = false
                }
            }
            Rectangle {
                objectName: "pullSpinner"
                visible: list.pullRefreshing
                anchors.horizontalCenter: parent.horizontalCenter
                y: 40
                width: 36
                height: 36
                radius: 18
                color: Theme.cardSurface
                Spinner {
                    anchors.centerIn: parent
                    size: 22
                    stroke: 2.5
                }
            }
        }

        AppText {
            objectName: "announcementMessage"
            visible: announcements.bodyMode === "message"
            anchors.centerIn: parent
            text: qsTr(announcements.messageKey)
            size: 13
            color: Theme.mutedText
        }
    }
}
