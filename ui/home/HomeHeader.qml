import QtQuick
import Brelt

// The home page's header: the brand lockup, the signed-in account in the middle, the clock and
// date, and the refresh button.
Item {
    id: header
    property bool compact: false
    property string username
    property string expiryText
    property string timeText
    property string dateText
    readonly property bool unlimited: expiryText === "unlimited"

    implicitHeight: compact ? 54 : 66

    BrandLockup {
        id: lockup
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        lockupHeight: header.compact ? 34 : 46
    }

    Item {
        anchors.left: lockup.right
        anchors.right: clock.left
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Rectangle {
            id: accountPanel
            objectName: "accountPanel"
            // Each half gets at most half of the room; its value shrinks and elides first.
            readonly property real half: Math.max(0, (parent.width - 28 - 1 - 20) / 2)
            visible: header.username.trim().length > 0
            anchors.centerIn: parent
            width: account.implicitWidth + 28
            height: 44
            radius: 12
            color: Theme.cardSurface
            border.width: 1
            border.color: Theme.hairline

            Row {
                id: account
                anchors.centerIn: parent
                spacing: 10

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    AppIcon { id: personIcon; anchors.verticalCenter: parent.verticalCenter; name: "person"; size: 16; color: Theme.accent }
                    AppText {
                        id: userLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("home.username") + " : "
                        size: 14
                        color: Theme.mutedText
                    }
                    AppText {
                        objectName: "headerUsername"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, Math.min(implicitWidth, accountPanel.half - personIcon.width - userLabel.implicitWidth - 12))
                        text: header.username
                        size: 16
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 22
                    color: Theme.hairline
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    AppIcon { id: calendarIcon; anchors.verticalCenter: parent.verticalCenter; name: "calendar"; size: 16; color: Theme.accent }
                    AppText {
                        id: expiryLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("home.expiry") + " : "
                        size: 14
                        color: Theme.mutedText
                    }
                    AppText {
                        objectName: "headerExpiry"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, Math.min(implicitWidth, accountPanel.half - calendarIcon.width - expiryLabel.implicitWidth - 12))
                        text: header.expiryText
                        size: 16
                        font.weight: header.unlimited ? Font.Bold : Font.DemiBold
                        color: header.unlimited ? Theme.success : "white"
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    Row {
        id: clock
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Column {
            anchors.verticalCenter: parent.verticalCenter
            AppText {
                objectName: "headerTime"
                anchors.right: parent.right
                text: header.timeText
                size: header.compact ? 18 : 24
                font.bold: true
            }
            AppText {
                anchors.right: parent.right
                text: header.dateText
                size: header.compact ? 13 : 15
                color: Theme.mutedText
            }
        }
        FocusTile {
            objectName: "headerRefresh"
            anchors.verticalCenter: parent.verticalCenter
            width: 44 + 2 * borderWidth
            height: 44 + 2 * borderWidth
            focusScale: 1.08
            radius: 22
            borderWidth: 2
            unfocusedOpacity: 0.65
            glow: true
            onTap: ShellActions.refreshAll()

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Theme.primary
                AppIcon {
                    anchors.centerIn: parent
                    visible: !ShellActions.isRefreshing
                    name: "refresh"
                    size: 20
                    color: Theme.accent
                }
                Spinner {
                    anchors.centerIn: parent
                    visible: ShellActions.isRefreshing
                    size: 20
                }
            }
        }
    }
}
