import QtQuick
import Brelt

// The right side of a hub: placeholders while loading, the error text, the rails of the "all" page
// or the grid of the selected category.
Item {
    id: panel
    required property VodBrowseController controller
    readonly property bool showsError: controller !== null && !controller.loading && controller.errorKey.length > 0
                                       && !controller.hasItems

    SkeletonShimmer {
        objectName: "contentSkeleton"
        anchors.fill: parent
        anchors.margins: 16
        visible: panel.controller !== null && panel.controller.loading
        VodContentSkeleton { width: parent.width }
    }
    AppText {
        objectName: "contentError"
        anchors.centerIn: parent
        visible: panel.showsError
        text: panel.showsError ? qsTr(panel.controller.errorKey) : ""
        color: Theme.mutedText
    }
    Loader {
        objectName: "contentLoader"
        anchors.fill: parent
        active: panel.controller !== null && !panel.controller.loading && !panel.showsError
        sourceComponent: panel.controller !== null && panel.controller.showsRails ? rails : grid
    }
    Component {
        id: rails
        VodRailsView { controller: panel.controller }
    }
    Component {
        id: grid
        VodGridPanel { controller: panel.controller }
    }
}
