import QtQuick
import Brelt

// The navigation sidebar: the brand title over the visible destinations. Escape or Back on an
// entry sends focus into the page beside it.
FocusScope {
    id: sidebar
    property int current: 0
    readonly property bool compact: Theme.compactLayout
    readonly property alias model: destinations
    signal focusChange(bool focused)

    width: compact ? 184 : 264
    onActiveFocusChanged: sidebar.focusChange(activeFocus)

    Keys.onPressed: event => {
        if (FocusKit.isBackKey(event.key) && !event.isAutoRepeat)
            event.accepted = FocusKit.moveEndward(sidebar.Window.activeFocusItem, sidebar.LayoutMirroring.enabled)
    }

    NavSidebarModel {
        id: destinations
        current: sidebar.current
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.cardSurface
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.leftMargin: sidebar.compact ? 10 : 16
        anchors.rightMargin: sidebar.compact ? 10 : 16
        anchors.topMargin: sidebar.compact ? 12 : 24
        anchors.bottomMargin: sidebar.compact ? 12 : 24

        // At the start side: a column does not mirror its children, an anchor does.
        BrandTitle { objectName: "sidebarBrand"; anchors.left: parent.left; size: 18 }
        Item { width: 1; height: sidebar.compact ? 12 : 24 }

        Flickable {
            width: parent.width
            height: parent.height - y
            contentHeight: entries.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: entries
                width: parent.width
                Repeater {
                    model: destinations.entries
                    delegate: NavSidebarItem {
                        required property var modelData
                        width: entries.width
                        icon: modelData.icon
                        label: qsTr(modelData.labelKey)
                        selected: modelData.selected
                        onActivated: destinations.openDestination(modelData.destination)
                    }
                }
            }
        }
    }
}
