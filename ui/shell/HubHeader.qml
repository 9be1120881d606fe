import QtQuick
import Brelt

// The header row of the movie and series hubs. It adapts to its own width: below 640 the section
// label goes and logo and gaps shrink; from 820 the account chips show, from 1080 the clock too.
FocusScope {
    id: header
    property int currentTab: 2
    property string searchHint
    // The chips' texts, as the ClockStatusService has them.
    property string username
    property string expiryText
    property string timeText
    property string dateText
    property bool refreshing: false
    // The search text the screen holds; the field shows it when it changes there.
    property string query
    onQueryChanged: search.showQuery(query)
    readonly property bool narrow: HubHeaderRules.isNarrow(width)
    // The search field's room with the chips shown, from widths that do not depend on what shows.
    readonly property real gap: narrow ? 8 : 14
    readonly property real searchRoomWithAccount: width - leading.width - gap - refreshButton.width - 6
                                                  - settingsButton.width - userChip.implicitWidth
                                                  - expiryChip.implicitWidth - 16
    readonly property bool showsAccount: HubHeaderRules.showsAccountChips(width, searchRoomWithAccount)
    readonly property bool showsClock: HubHeaderRules.showsClockChip(width, searchRoomWithAccount
                                                                            - clockChip.implicitWidth - 8)
    readonly property alias searchField: search
    signal searchChanged(string text)
    signal refresh()

    implicitHeight: Theme.compactLayout ? 46 : 56
    height: implicitHeight

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 0

        // The fixed parts before the search field, measured as one: the field's width is what they
        // and the trailing group leave, which holds in either direction. A width taken from the
        // field's own x would depend on itself once the row is mirrored and starts from the right.
        Row {
            id: leading
            anchors.verticalCenter: parent.verticalCenter
            BrandLockup {
                objectName: "hubLockup"
                anchors.verticalCenter: parent.verticalCenter
                lockupHeight: header.narrow ? 20 : 24
            }
            Item { width: header.narrow ? 8 : 16; height: 1 }
            Repeater {
                model: 4
                delegate: HubTabButton {
                    required property int index
                    objectName: "hubTab" + index
                    // Centred by the row's id: a delegate leaves its parent before it goes.
                    y: (leading.height - height) / 2
                    label: qsTr(HubHeaderRules.tabLabelKey(index))
                    selected: index === header.currentTab
                    onTap: HubHeaderRules.switchTab(header.currentTab, index)
                }
            }
            Item { width: header.narrow ? 8 : 14; height: 1 }
            Row {
                objectName: "sectionLabel"
                visible: !header.narrow
                anchors.verticalCenter: parent.verticalCenter
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "search"; size: 18; color: Theme.dimText }
                Item { width: 6; height: 1 }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr(HubHeaderRules.tabLabelKey(header.currentTab))
                    size: 12
                    color: Theme.mutedText
                }
                Item { width: 8; height: 1 }
            }
        }
        RemoteSearchField {
            id: search
            objectName: "hubSearch"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(560, header.width - leading.width - trailing.width - (header.narrow ? 8 : 14)))
            hint: header.searchHint
            radius: 22
            fill: Theme.cardSurface
            onSearchChanged: text => header.searchChanged(text)
        }
        Item { width: header.narrow ? 8 : 14; height: 1 }
        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            AccountChip {
                id: userChip
                objectName: "userChip"
                visible: header.showsAccount
                anchors.verticalCenter: parent.verticalCenter
                icon: "person"
                label: qsTr("home.username")
                value: HubHeaderRules.userNameText(header.username)
            }
            Item { width: 8; height: 1; visible: header.showsAccount }
            AccountChip {
                id: expiryChip
                objectName: "expiryChip"
                visible: header.showsAccount
                anchors.verticalCenter: parent.verticalCenter
                icon: "calendar"
                label: qsTr("home.expiry")
                readonly property string expiry: header.expiryText
                value: HubHeaderRules.isUnlimited(expiry) ? qsTr("vod.unlimited") : expiry
                valueColor: HubHeaderRules.isUnlimited(expiry) ? Theme.success : "white"
            }
            Item { width: 8; height: 1; visible: header.showsAccount }
            ClockChip {
                id: clockChip
                objectName: "clockChip"
                visible: header.showsClock
                anchors.verticalCenter: parent.verticalCenter
                timeText: header.timeText
                dateText: header.dateText
            }
            Item { width: 8; height: 1; visible: header.showsClock }
            HubIconButton {
                id: refreshButton
                objectName: "hubRefresh"
                anchors.verticalCenter: parent.verticalCenter
                icon: "refresh"
                busy: header.refreshing
                onTap: header.refresh()
            }
            Item { width: 6; height: 1 }
            HubIconButton {
                id: settingsButton
                objectName: "hubSettings"
                anchors.verticalCenter: parent.verticalCenter
                icon: "settings"
                onTap: HubHeaderRules.openSettings()
            }
        }
    }
}
