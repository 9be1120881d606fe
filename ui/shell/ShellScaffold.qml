import QtQuick
import Brelt

// The frame of the main pages: the sidebar (optional), then the content padded by 32 x 28 (16 x 12
// when compact): the header row of title and header buttons over the body. While focus is in the
// sidebar the content dims to 45 %.
Rectangle {
    id: scaffold
    property int destination: 0
    property bool showSidebar: true
    property alias title: titleHolder.data
    default property alias body: bodyHolder.data
    property bool sidebarFocused: false
    readonly property bool compact: Theme.compactLayout
    readonly property real horizontalPadding: compact ? 16 : 32
    readonly property real verticalPadding: compact ? 12 : 28
    readonly property alias sidebar: sidebar
    readonly property alias content: content
    signal refresh()

    color: Theme.pageBackground

    NavSidebar {
        id: sidebar
        objectName: "navSidebar"
        visible: scaffold.showSidebar
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        current: scaffold.destination
        onFocusChange: focused => scaffold.sidebarFocused = focused
    }

    FocusScope {
        id: content
        objectName: "shellContent"
        focus: true
        anchors.left: scaffold.showSidebar ? sidebar.right : parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.leftMargin: scaffold.horizontalPadding
        anchors.rightMargin: scaffold.horizontalPadding
        anchors.topMargin: scaffold.verticalPadding
        anchors.bottomMargin: scaffold.verticalPadding
        opacity: scaffold.showSidebar && scaffold.sidebarFocused ? 0.45 : 1.0
        Behavior on opacity {
            NumberAnimation { duration: 200 }
        }

        Item {
            id: header
            width: parent.width
            height: Math.max(titleHolder.childrenRect.height, topBar.height)
            Item {
                id: titleHolder
                anchors.left: parent.left
                anchors.right: topBar.left
                anchors.rightMargin: scaffold.compact ? 8 : 16
                anchors.verticalCenter: parent.verticalCenter
                height: childrenRect.height
            }
            TopBarActions {
                id: topBar
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                onRefresh: scaffold.refresh()
            }
        }
        Item {
            id: bodyHolder
            anchors.top: header.bottom
            anchors.topMargin: scaffold.compact ? 12 : 24
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }
}
