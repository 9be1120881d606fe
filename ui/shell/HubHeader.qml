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
    readonly property bool showsAccount: HubHeaderRules.showsAccountChips(width)
    readonly property bool showsClock: HubHeaderRules.showsClockChip(width)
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
                objectName: "userChip"
                visible: header.showsAccount
                anchors.verticalCenter: parent.verticalCenter
                icon: "person"
                label: qsTr("home.username")
                value: HubHeaderRules.userNameText(header.username)
            }
            Item { width: 8; height: 1; visible: header.showsAccount }
            AccountChip {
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
                objectName: "clockChip"
                visible: header.showsClock
                anchors.verticalCenter: parent.verticalCenter
                timeText: header.timeText
                dateText: header.dateText
            }
            Item { width: 8; height: 1; visible: header.showsClock }
            HubIconButton {
                objectName: "hubRefresh"
                anchors.verticalCenter: parent.verticalCenter
                icon: "refresh"
                busy: header.refreshing
                onTap: header.refresh()
            }
            Item { width: 6; height: 1 }
            HubIconButton {
                objectName: "hubSettings"
                anchors.verticalCenter: parent.verticalCenter
                icon: "settings"
                onTap: HubHeaderRules.openSettings()
            }
        }
    }
}
