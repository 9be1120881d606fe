import QtQuick
import Brelt

// A titled row of poster cards with a "view all" action; nothing at all when the list is empty.
Column {
    id: rail
    property string title
    property VodBrowseController controller
    property VodGridModel list
    readonly property real cardWidth: Theme.compactLayout ? 109.2 : 140
    readonly property real cardsHeight: cardWidth / (2 / 3) + 52
    readonly property real focusRoom: 12
    signal viewAll()

    visible: list !== null && list.count > 0
    height: visible ? implicitHeight : 0
    spacing: Theme.compactLayout ? 8 : 12

    RailHeader {
        width: rail.width
        title: rail.title
        onViewAll: rail.viewAll()
    }
    // The list keeps its height in the column; a focused card grows and glows into the room around
    // it, which the clip leaves free: the first and last cards sit that far in from the ends.
    Item {
        width: rail.width
        height: rail.cardsHeight
        Item {
            y: -rail.focusRoom
            width: parent.width
            height: parent.height + 2 * rail.focusRoom
            clip: true
            ListView {
                id: cards
                objectName: rail.objectName + "Cards"
                y: rail.focusRoom
                width: rail.width
                height: rail.cardsHeight
                orientation: ListView.Horizontal
                spacing: 16
                leftMargin: rail.focusRoom
                rightMargin: rail.focusRoom
                // The item around it clips, with room above and below for the grown card.
                clip: false
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                model: rail.list
                delegate: PosterCard {
                    required property int index
                    required property string posterUrl
                    required property bool favourite
                    required title
                    required subtitle
                    required isNew
                    required ratingText
                    objectName: rail.objectName + "Card" + index
                    width: rail.cardWidth
                    focusRoom: rail.focusRoom
                    imageUrl: posterUrl
                    isFavourite: favourite
                    favouriteToggleable: rail.controller !== null && rail.controller.railFavouriteToggle
                    onTap: rail.controller.openItemAt(rail.list, index)
                    onFavouriteToggle: rail.controller.toggleFavouriteAt(rail.list, index)
                }
            }
        }
    }
}
