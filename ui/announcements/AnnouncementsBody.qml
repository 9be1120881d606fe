import QtQuick
import QtQuick.Controls
import Brelt

// The body of the announcements page: the loading skeleton, the list of cards (pulled down past its
// top it reloads) or the message when there is nothing to show.
Item {
    id: section
    required property AnnouncementsScreenState announcements

    AnnouncementListSkeleton {
        objectName: "announcementSkeleton"
        visible: section.announcements.bodyMode === "skeleton"
        width: parent.width
    }

    ListView {
        id: list
        objectName: "announcementList"
        visible: section.announcements.bodyMode === "list"
        anchors.fill: parent
        keyNavigationEnabled: false
        spacing: 12
        footer: Item { width: 1; height: 12 }
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        model: section.announcements.items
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
            section.announcements.reload()
        }
        Connections {
            target: section.announcements
            function onBodyChanged() {
                if (!section.announcements.loading)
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
        visible: section.announcements.bodyMode === "message"
        anchors.centerIn: parent
        text: qsTr(section.announcements.messageKey)
        size: 13
        color: Theme.mutedText
    }
}
