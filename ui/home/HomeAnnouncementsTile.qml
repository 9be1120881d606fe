import QtQuick
import Brelt

// The full-width row that opens the announcements, with the unread count on its icon.
FocusTile {
    id: tile
    required property HomeScreenState home
    readonly property string badge: home.unreadBadge

    focusScale: 1.02
    radius: 14
    borderWidth: 2
    unfocusedOpacity: 0.85
    glow: true
    implicitHeight: 76
    onTap: tile.home.openAnnouncements()

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.hairline

        Rectangle {
            id: iconBox
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: 12
            color: Theme.selectedSurface
            AppIcon {
                anchors.centerIn: parent
                name: "announcements"
                size: 24
                color: Theme.accent
            }
            // Over the icon box's top end corner, overlapping it by 5 px.
            Rectangle {
                objectName: "unreadBadge"
                visible: tile.badge.length > 0
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.rightMargin: -(width - 5)
                anchors.topMargin: -(height - 5)
                width: Math.max(19, count.implicitWidth + 10)
                height: 19
                radius: height / 2
                color: Theme.danger
                AppText {
                    id: count
                    objectName: "unreadBadgeText"
                    anchors.centerIn: parent
                    text: tile.badge
                    size: 11
                    font.bold: true
                }
            }
        }
        Column {
            anchors.left: iconBox.right
            anchors.leftMargin: 14
            anchors.right: arrow.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                width: parent.width
                text: qsTr("home.announcement")
                size: 16
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppText {
                width: parent.width
                text: qsTr("home.announcement_sub")
                size: 12
                color: Theme.mutedText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Item {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            PrimaryGradientFill {
                anchors.fill: parent
                radius: width / 2
            }
            AppIcon {
                anchors.centerIn: parent
                name: "arrow_forward"
                size: 18
                rotation: I18n.rightToLeft ? 180 : 0
            }
        }
    }
}
