import QtQuick
import Brelt

// A movie or series hub: the hub header, the category panel and the content panel (placeholders,
// the error text, the rails of the "all" page or the grid). Up and Down move inside a panel; Left
// and Right move between the panels by the default traversal.
AppPage {
    id: hub
    required property VodBrowseController controller
    // The header's tab: 2 movies, 3 series.
    property int tab: 2
    property string searchHintKey
    readonly property bool compact: Theme.compactLayout

    // The first category row takes the opening focus once the rows are there.
    openingFocusHeld: controller !== null && controller.loading

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    HubHeader {
        id: header
        objectName: "hubHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        currentTab: hub.tab
        searchHint: qsTr(hub.searchHintKey)
        username: hub.controller && hub.controller.clock ? hub.controller.clock.username : ""
        expiryText: hub.controller && hub.controller.clock ? hub.controller.clock.expiryText : ""
        timeText: hub.controller && hub.controller.clock ? hub.controller.clock.timeText : ""
        dateText: hub.controller && hub.controller.clock ? hub.controller.clock.dateText : ""
        refreshing: hub.controller !== null && hub.controller.refreshing
        query: hub.controller ? hub.controller.searchText : ""
        onSearchChanged: text => hub.controller.setSearchText(text)
        onRefresh: hub.controller.refreshCatalogue()
    }

    Row {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        VerticalFocusSearch {
            id: categoryPane
            width: hub.compact ? 200 : 260
            height: body.height
            VodCategoryPanel {
                id: categories
                anchors.fill: parent
                controller: hub.controller
            }
        }
        LivePaneDivider {}
        VerticalFocusSearch {
            id: contentPane
            width: body.width - categoryPane.width - 1
            height: body.height
            // Out of the content towards the categories the focus goes to the chosen category,
            // not to whichever row stands level with the focused tile.
            Keys.onPressed: event => {
                if (event.key !== (I18n.rightToLeft ? Qt.Key_Right : Qt.Key_Left) || categories.selectedRow === null
                        || !categories.selectedRow.visible)
                    return
                if (!FocusKit.moveWithin(contentPane, event.key))
                    FocusKit.moveFocusTo(categories.selectedRow)
                event.accepted = true
            }
            VodContentPanel {
                anchors.fill: parent
                controller: hub.controller
            }
        }
    }
}
