import QtQuick
import Brelt

// The middle pane: the channel search and the sort button over the channels of the selected
// category (or, while a search text is set, the matches in the whole catalogue).
// Not a focus scope: the arrows look for the nearest control across the whole page, so a row
// reaches the next pane rather than a button above it in its own.
Item {
    id: pane
    required property LiveTvController controller
    // The live TV page; typed as Item because the page builds this pane and QML refuses the cycle.
    property Item screen: null
    readonly property bool filtered: controller !== null && controller.searchText.trim().length > 0

    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    // Leaving the pane forgets its search.
    Component.onDestruction: if (controller) controller.searchText = ""

    // Left goes back to the categories from anywhere in the pane.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Left)
            event.accepted = pane.screen.focusFirstOf([pane.screen.selectedCategoryNode, pane.screen.firstCategoryNode])
    }

    Connections {
        target: pane.controller
        // A new category shows unfiltered.
        function onSelectedCategoryChanged() {
            if (search.query.length > 0)
                search.clearText()
        }
        // A category chosen by the user carries the focus to its first channel.
        function onChannelsFocusRequested() { Qt.callLater(pane.focusFirstChannel) } // qmllint disable type
    }
    Connections {
        target: pane.controller ? pane.controller.channels : null
        function onModelReset() { Qt.callLater(pane.afterRebuild) } // qmllint disable type
    }

    // The focused row went with the old list: the first row of the new one takes over.
    function afterRebuild() {
        if (list.activeFocus && screen.firstChannelNode === null) { // qmllint disable type
            list.forceLayout()
            screen.focusFirstOf([screen.firstChannelNode])
        }
    }

    function focusFirstChannel() {
        if (filtered)
            return
        list.forceLayout()
        screen.focusFirstOf([screen.firstChannelNode]) // qmllint disable type
    }

    Row {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 8
        RemoteSearchField {
            id: search
            objectName: "channelSearch"
            width: parent.width - sort.width - 8
            hint: qsTr("live.search_channels")
            onSearchChanged: text => { if (pane.controller) pane.controller.searchText = text }
            onBack: {
                if (query.length > 0) {
                    clearText()
                    Qt.callLater(() => { list.forceLayout(); pane.screen.focusFirstOf([pane.screen.firstChannelNode]) }) // qmllint disable type
                } else {
                    pane.screen.focusFirstOf([pane.screen.firstChannelNode])
                }
            }
        }
        SortButton {
            id: sort
            objectName: "channelSort"
            anchors.verticalCenter: parent.verticalCenter
            current: pane.controller ? pane.controller.sortMode : 0
            options: SortModes.live
            onSelected: mode => pane.controller.sortMode = mode
        }
    }

    LiveMessageText {
        objectName: "channelsMessage"
        anchors.top: top.bottom
        anchors.topMargin: 24
        anchors.left: parent.left
        anchors.right: parent.right
        visible: text.length > 0
        text: !pane.controller ? ""
              : pane.controller.categoryChannelCount === 0
                ? qsTr(pane.controller.errorKey.length > 0 ? "live.load_error" : "live.no_channels")
              : pane.controller.channels.count === 0 ? qsTr("common.no_results")
              : ""
    }

    ListView {
        id: list
        objectName: "channelList"
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        clip: true
        spacing: 6
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        cacheBuffer: 320
        visible: pane.controller !== null && pane.controller.categoryChannelCount > 0
        model: pane.controller ? pane.controller.channels : null
        onContentYChanged: if (pane.controller && contentHeight > 0) pane.controller.channelsScrollOffset = contentY
        Component.onCompleted: Qt.callLater(restoreOffset) // qmllint disable type

        function restoreOffset() {
            if (!pane.controller || pane.controller.channelsScrollOffset <= 0)
                return
            list.forceLayout()
            list.contentY = Math.min(pane.controller.channelsScrollOffset, Math.max(0, list.contentHeight - list.height))
        }

        delegate: LiveChannelRow {
            id: row
            required property int index
            required property var channelId
            required property string name
            required property string icon
            required property var number
            required property bool archive
            objectName: "channelRow" + index
            width: ListView.view.width
            position: index
            channelName: name
            iconUrl: icon
            channelNumber: number === undefined || number === null ? -1 : number
            hasArchive: archive
            mobile: pane.controller !== null && pane.controller.mobileDevice
            onTap: pane.controller.activateChannelAt(index)
            onIndexChanged: register()
            Component.onCompleted: register()
            ListView.onReused: register()
            onSelectedChanged: register()
            function register() {
                if (index === 0)
                    pane.screen.firstChannelNode = row
                else if (pane.screen.firstChannelNode === row)
                    pane.screen.firstChannelNode = null
                if (selected)
                    pane.screen.selectedChannelNode = row
                else if (pane.screen.selectedChannelNode === row)
                    pane.screen.selectedChannelNode = null
            }
        }
    }
}
