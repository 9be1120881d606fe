import QtQuick
import Brelt

// The left pane: back button and title, the category search, then the categories with their counts.
// Not a focus scope: the arrows look for the nearest control across the whole page, so a row
// reaches the next pane rather than a button above it in its own.
Item {
    id: pane
    required property LiveTvController controller
    // The live TV page; typed as Item because the page builds this pane and QML refuses the cycle.
    property Item screen: null
    property string query: ""

    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component.onDestruction: {
        if (screen) {
            screen.selectedCategoryNode = null
            screen.firstCategoryNode = null
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.cardSurface
    }

    Column {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 10

        Row {
            spacing: 8
            width: parent.width
            BackButton {
                id: liveBack
                objectName: "liveBack"
            }
            AppText {
                objectName: "liveTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - liveBack.width - parent.spacing
                text: qsTr("nav.live_tv")
                size: 16
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        RemoteSearchField {
            id: search
            objectName: "categorySearch"
            width: parent.width
            hint: qsTr("common.search_categories")
            onSearchChanged: text => pane.query = text
            onBack: pane.screen.focusFirstOf([pane.screen.selectedCategoryNode, pane.screen.firstCategoryNode]) // qmllint disable type
        }
    }

    LiveListSkeleton {
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 10
        rows: 8
        visible: pane.controller !== null && pane.controller.loading
    }

    LiveMessageText {
        anchors.top: top.bottom
        anchors.topMargin: 24
        anchors.left: parent.left
        anchors.right: parent.right
        visible: pane.controller !== null && !pane.controller.loading && filter.count === 0
        text: qsTr("common.no_results")
    }

    CategoryFilterModel {
        id: filter
        sourceModel: pane.controller ? pane.controller.categories : null
        query: pane.query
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
        visible: pane.controller !== null && !pane.controller.loading
        model: filter
        onContentYChanged: if (pane.controller && !moving && contentHeight > 0) pane.controller.categoriesScrollOffset = contentY
        onMovementEnded: if (pane.controller) pane.controller.categoriesScrollOffset = contentY
        Component.onCompleted: Qt.callLater(restoreOffset) // qmllint disable type

        function restoreOffset() {
            if (!pane.controller || pane.controller.categoriesScrollOffset <= 0)
                return
            list.forceLayout()
            list.contentY = Math.min(pane.controller.categoriesScrollOffset, Math.max(0, list.contentHeight - list.height))
        }

        delegate: LiveCategoryRow {
            id: row
            required property int index
            required property string categoryId
            required property string name
            required property string labelKey
            required property var channelCount
            objectName: "categoryRow" + index
            width: ListView.view.width
            label: labelKey.length > 0 ? qsTr(labelKey) : name
            count: channelCount === undefined || channelCount === null ? 0 : channelCount
            kind: categoryId === "__recent__" ? "recent" : categoryId === "__fav__" ? "favourites" : ""
            selected: pane.controller !== null && pane.controller.hasSelectedCategory && pane.controller.selectedCategoryId === categoryId
            autofocus: index === 0 && pane.query.trim().length === 0
            mobile: pane.controller !== null && pane.controller.mobileDevice
            hasUp: index === 0
            onUp: search.browseItem.forceActiveFocus()
            onTap: pane.controller.selectCategoryById(categoryId)
            onSelectedChanged: register()
            Component.onCompleted: register()
            function register() {
                if (index === 0)
                    pane.screen.firstCategoryNode = row
                if (selected)
                    pane.screen.selectedCategoryNode = row
            }
        }
    }
}
