import QtQuick
import Brelt

// One grid tile: a poster card that registers its focus node with the controller under its item's
// id while it shows that item, so the grid can move focus back to it.
PosterCard {
    id: tile
    required property int index
    required property var itemId
    required property string posterUrl
    required property bool favourite
    required title
    required subtitle
    required isNew
    required ratingText
    required progress
    property VodBrowseController controller
    property VodGridModel list
    property var autofocusItemId: -1
    property bool allowFavouriteToggle: false
    property var registeredId: null

    objectName: "vodTile" + index
    imageUrl: posterUrl
    isFavourite: favourite
    favouriteToggleable: allowFavouriteToggle
    autofocus: autofocusItemId >= 0 && itemId === autofocusItemId
    onTap: controller.openItemAt(list, index)
    onFavouriteToggle: controller.toggleFavouriteAt(list, index)

    function register() {
        if (!controller)
            return
        if (registeredId !== null)
            controller.unregisterItemFocusNode(registeredId, tile)
        registeredId = itemId
        controller.registerItemFocusNode(itemId, tile)
    }
    function unregister() {
        if (controller && registeredId !== null)
            controller.unregisterItemFocusNode(registeredId, tile)
        registeredId = null
    }
    onItemIdChanged: register()
    Component.onCompleted: register()
    Component.onDestruction: unregister()
    // The grid keeps tiles that scroll out for the rows that scroll in: a kept tile is no item's
    // tile, and it must not take its focus along to the item it shows next.
    GridView.onPooled: {
        unregister()
        if (activeFocus)
            focus = false
    }
    GridView.onReused: register()
}
