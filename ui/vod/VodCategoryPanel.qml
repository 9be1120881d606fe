import QtQuick
import Brelt

// The hub's categories: its own search over the shown labels, then the rows with their counts.
Item {
    id: panel
    required property VodBrowseController controller
    property string query: ""
    // The row of the chosen category while the list has made it (set by the row itself).
    property Item selectedRow: null
    onSelectedRowChanged: if (controller) controller.registerSelectedRowNode(selectedRow)

    Column {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        RemoteSearchField {
            id: search
            objectName: "categorySearch"
            width: parent.width
            hint: qsTr("common.search_categories")
            onSearchChanged: text => panel.query = text
        }
    }

    SkeletonShimmer {
        objectName: "categorySkeleton"
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 10
        visible: panel.controller !== null && panel.controller.loading
        VodCategorySkeleton { width: parent.width }
    }

    AppText {
        objectName: "categoriesEmpty"
        anchors.top: top.bottom
        anchors.topMargin: 24
        anchors.left: parent.left
        anchors.right: parent.right
        horizontalAlignment: Text.AlignHCenter
        visible: panel.controller !== null && !panel.controller.loading && filter.count === 0
        text: qsTr("common.no_results")
        size: 12
        color: Theme.mutedText
    }

    CategoryFilterModel {
        id: filter
        sourceModel: panel.controller ? panel.controller.categories : null
        query: panel.query
    }

    ListView {
        id: list
        objectName: "categoryList"
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        clip: true
        spacing: 4
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        visible: panel.controller !== null && !panel.controller.loading
        model: filter

        delegate: VodCategoryRow {
            id: row
            required property int index
            required property string categoryId
            required property string label
            required property string icon
            required property int shownCount
            required property bool selected
            objectName: "categoryRow" + index
            width: ListView.view.width
            text: label
            iconName: icon
            count: shownCount
            isSelected: selected
            autofocus: index === 0 && panel.query.trim().length === 0
            mobile: panel.controller !== null && panel.controller.mobileDevice
            onTap: panel.controller.selectCategoryAt(filter.sourceRowOf(index))
            onIsSelectedChanged: {
                if (isSelected)
                    panel.selectedRow = row
                else if (panel.selectedRow === row)
                    panel.selectedRow = null
            }
            Component.onCompleted: if (isSelected) panel.selectedRow = row
        }
    }
}
