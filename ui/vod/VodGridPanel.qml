import QtQuick
import Brelt

// The grid of the selected category: the rating filter and sort buttons (not in continue
// watching), then six columns of poster tiles, or the message for an empty list. Its scroll offset
// and its focus memory live in the controller, so a grid made anew opens where the last one was.
Item {
    id: panel
    required property VodBrowseController controller
    readonly property bool compact: Theme.compactLayout
    readonly property real tileWidth: VodGridRules.tileWidth(width, compact)
    readonly property real columnGap: VodGridRules.columnSpacing(compact)
    readonly property real focusRoom: 12

    VodGridPanelState {
        id: panelState
        controller: panel.controller
        view: grid
    }
    Connections {
        target: panel.controller
        function onGridRebuilt() { panelState.rebuilt() }
    }
    Component.onCompleted: {
        panelState.rebuilt()
        Qt.callLater(grid.restoreOffset) // qmllint disable type
    }

    Row {
        id: header
        objectName: "gridHeader"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 12
        anchors.rightMargin: 28
        spacing: 10
        visible: panel.controller !== null && !panel.controller.inContinueWatching
        height: visible ? implicitHeight : 0
        RatingFilterButton {
            objectName: "ratingFilterButton"
            current: panel.controller ? panel.controller.minRating : 0
            onSelected: filter => panel.controller.setMinRatingValue(filter)
        }
        SortButton {
            objectName: "sortButton"
            current: panel.controller ? panel.controller.sortMode : 0
            options: SortModes.all
            onSelected: mode => panel.controller.setSortModeValue(mode)
        }
    }

    AppText {
        objectName: "gridEmpty"
        anchors.centerIn: parent
        visible: grid.count === 0
        text: panel.controller ? qsTr(panel.controller.emptyMessageKey) : ""
        color: Theme.mutedText
    }

    // A focused tile grows and glows into the room around the grid, inside the clip.
    Item {
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 28 - panel.focusRoom
        // The tiles' extent: the grid's last cell ends in a gap after its tile, which would stand
        // at the start side once the grid runs right to left.
        width: grid.width - panel.columnGap + 2 * panel.focusRoom
        clip: true

        GridView {
            id: grid
            objectName: "vodGrid"
            x: panel.focusRoom
            width: VodGridRules.columns() * cellWidth
            height: parent.height
            visible: count > 0
            // The item around it clips, with room at the sides; the margins give the room above and
            // below.
            clip: false
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            // Towards the end of a row the focus stays in the grid: at the last column nothing lies
            // that way but the sort button above, which is not the next tile.
            Keys.onPressed: event => {
                if (event.key === (I18n.rightToLeft ? Qt.Key_Left : Qt.Key_Right)) {
                    FocusKit.moveWithin(grid, event.key)
                    event.accepted = true
                }
            }
            cellWidth: panel.tileWidth + panel.columnGap
            cellHeight: VodGridRules.tileHeight(panel.tileWidth) + VodGridRules.rowSpacing(panel.compact)
            // No rows made ahead: a tile still being made off screen when a search or a filter
            // shortens the list would be cancelled by a row the list no longer has.
            cacheBuffer: 0
            // Rows scrolling in take the tiles of the rows scrolling out where the view supports it;
            // Qt 6.4's GridView still makes every tile anew, which is why the tiles make little.
            reuseItems: true
            topMargin: panel.focusRoom
            bottomMargin: panel.focusRoom
            model: panel.controller ? panel.controller.gridItems : null
            // A grid laying itself out before its first frame is not a move of the user's.
            onContentYChanged: if (panel.controller && count > 0 && contentHeight > 0 && grid.visible) panel.controller.gridScrollOffset = contentY - originY + topMargin

            function restoreOffset() {
                if (!panel.controller || panel.controller.gridScrollOffset <= 0)
                    return
                grid.forceLayout()
                const most = Math.max(0, grid.contentHeight + grid.topMargin + grid.bottomMargin - grid.height)
                grid.contentY = grid.originY - grid.topMargin + Math.min(panel.controller.gridScrollOffset, most)
            }

            delegate: VodGridTile {
                controller: panel.controller
                list: panel.controller ? panel.controller.gridItems : null
                width: panel.tileWidth
                focusRoom: panel.focusRoom
                autofocusItemId: panelState.autofocusItemId
                allowFavouriteToggle: panel.controller !== null && panel.controller.gridFavouriteToggle
            }
        }
    }
}
