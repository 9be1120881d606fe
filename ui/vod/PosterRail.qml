import QtQuick
import Brelt

// A titled row of poster cards with a "view all" action; nothing at all when the list is empty.
Column {
    id: rail
    property string title
    property VodBrowseController controller
    property VodGridModel list
    readonly property real cardWidth: Theme.compactLayout ? 109.2 : 140
    signal viewAll()

    visible: list !== null && list.count > 0
    height: visible ? implicitHeight : 0
    spacing: Theme.compactLayout ? 8 : 12

    RailHeader {
        width: rail.width
        title: rail.title
        onViewAll: rail.viewAll()
    }
    ListView {
        id: cards
        objectName: rail.objectName + "Cards"
        width: rail.width
        height: rail.cardWidth / (2 / 3) + 52
        orientation: ListView.Horizontal
        spacing: 16
        leftMargin: 12
        rightMargin: 12
        clip: true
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
            imageUrl: posterUrl
            isFavourite: favourite
            favouriteToggleable: rail.controller !== null && rail.controller.railFavouriteToggle
            onTap: rail.controller.openItemAt(rail.list, index)
            onFavouriteToggle: rail.controller.toggleFavouriteAt(rail.list, index)
        }
    }
}
