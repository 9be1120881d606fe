import QtQuick
import Brelt

// The live TV page: categories, the channels of the chosen one, and the preview of the selected
// channel with its programme now and next. The panes always run left to right, in Arabic too.
AppPage {
    id: page
    objectName: "liveTvScreen"

    required property LiveTvController controller

    // Set by the rows themselves, so one pane can move the focus into another.
    property Item selectedCategoryNode: null
    property Item firstCategoryNode: null
    property Item firstChannelNode: null
    property Item selectedChannelNode: null
    readonly property bool wide: width >= 760

    // A node counts only while it is set and shown in the window.
    function isAttached(node) {
        return node !== null && node !== undefined && node.visible && node.Window.window !== null
    }
    // Focuses the first attached node of the list; false when none is.
    function focusFirstOf(nodes) {
        for (const node of nodes) {
            if (isAttached(node)) {
                FocusKit.moveFocusTo(node)
                return true
            }
        }
        return false
    }

    Component.onCompleted: if (controller) controller.resumePreviewFromView()
    Component.onDestruction: if (controller) controller.stopPreview()

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    LiveLoadingView {
        objectName: "liveLoading"
        anchors.fill: parent
        visible: page.controller !== null && page.controller.loading
    }

    Row {
        id: panes
        objectName: "livePanes"
        anchors.fill: parent
        visible: page.controller !== null && !page.controller.loading
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: false

        // Each pane is built on its own: one that fails leaves the others on screen.
        PageSection {
            id: categories
            objectName: "categoriesSection"
            width: page.wide ? 210 : 130
            height: parent.height
            view: "LiveCategoriesPane.qml"
            properties: ({ objectName: "categoriesPane", controller: page.controller, screen: page })
        }
        LivePaneDivider {}
        PageSection {
            objectName: "channelsSection"
            width: (panes.width - categories.width - 2) / 2
            height: parent.height
            view: "LiveChannelsPane.qml"
            properties: ({ objectName: "channelsPane", controller: page.controller, screen: page })
        }
        LivePaneDivider {}
        PageSection {
            objectName: "previewSection"
            width: (panes.width - categories.width - 2) / 2
            height: parent.height
            view: "LivePreviewPane.qml"
            properties: ({ objectName: "previewPane", controller: page.controller, screen: page })
        }
    }
}
