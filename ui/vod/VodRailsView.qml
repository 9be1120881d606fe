import QtQuick
import Brelt

// The "all" page without a search: the recently added rail, then the top rated rail.
KeyScrollView {
    id: view
    required property VodBrowseController controller
    contentHeight: column.implicitHeight + 32

    // A card that takes the focus by Tab or from a rail below the fold is scrolled into sight.
    FocusInView { area: view }

    Column {
        id: column
        y: 16
        width: view.width
        PosterRail {
            objectName: "recentRail"
            width: parent.width
            title: qsTr("vod.recently_added")
            controller: view.controller
            list: view.controller ? view.controller.recentlyAddedRail : null
            onViewAll: view.controller.selectPseudoCategory("__recent__")
        }
        Item { width: 1; height: 24 }
        PosterRail {
            objectName: "topRail"
            width: parent.width
            title: qsTr("vod.top_rated")
            controller: view.controller
            list: view.controller ? view.controller.topRatedRail : null
            onViewAll: view.controller.selectPseudoCategory("__top__")
        }
    }
}
