import QtQuick
import Qt5Compat.GraphicalEffects
import Brelt

// The welcome card built from the backend's home panel; its text column runs right to left in
// Arabic, the brand title always left to right.
Rectangle {
    id: panel
    property var content: ({})
    property bool compact: false
    readonly property real padding: compact ? 16 : 24

    radius: 20
    color: Theme.cardSurface
    clip: true

    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.18) }
        GradientStop { position: 0.5; color: Theme.cardSurface }
        GradientStop { position: 1; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.14) }
    }

    Rectangle {
        objectName: "welcomeBadge"
        visible: (panel.content.badge ?? "").length > 0
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: panel.padding
        width: badgeText.implicitWidth + 16
        height: badgeText.implicitHeight + 6
        radius: height / 2
        color: Theme.primary
        AppText {
            id: badgeText
            anchors.centerIn: parent
            text: panel.content.badge ?? ""
            size: 11
            font.bold: true
        }
    }

    // The texts stay above the lockup: a panel too short for them cuts them off rather than draw
    // them over the logo. The height they need is offered to a page that can scroll.
    readonly property real topInset: panel.padding + (panel.compact ? 22 : 26)
    readonly property real bottomInset: panel.padding + lockup.height + 12
    readonly property real neededHeight: topInset + column.implicitHeight + bottomInset

    Item {
        objectName: "welcomeTexts"
        anchors.fill: parent
        anchors.margins: panel.padding
        anchors.topMargin: panel.topInset
        anchors.bottomMargin: panel.bottomInset
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 10
            LayoutMirroring.enabled: panel.content.rightToLeft === true
            LayoutMirroring.childrenInherit: true

            AppText {
                width: parent.width
                text: panel.content.welcome ?? ""
                size: 14
                color: Theme.mutedText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
            }
            // The brand title reads left to right in every language.
            Row {
                objectName: "welcomeBrandTitle"
                LayoutMirroring.enabled: false
                anchors.left: panel.content.rightToLeft === true ? undefined : parent.left
                anchors.right: panel.content.rightToLeft === true ? parent.right : undefined
                spacing: 0
                AppText {
                    text: panel.content.title ?? ""
                    size: panel.compact ? 26 : 30
                    font.weight: Font.ExtraBold
                }
                Item {
                    visible: (panel.content.highlight ?? "").length > 0
                    width: highlight.implicitWidth + space.implicitWidth
                    height: highlight.implicitHeight
                    AppText { id: space; text: " "; size: panel.compact ? 26 : 30; visible: false }
                    AppText {
                        id: highlight
                        x: space.implicitWidth
                        visible: false
                        text: panel.content.highlight ?? ""
                        size: panel.compact ? 26 : 30
                        font.weight: Font.ExtraBold
                    }
                    LinearGradient {
                        anchors.fill: highlight
                        source: highlight
                        start: Qt.point(0, 0)
                        end: Qt.point(width, height)
                        gradient: Gradient {
                            GradientStop { position: 0; color: Theme.gradientStart }
                            GradientStop { position: 1; color: Theme.gradientEnd }
                        }
                    }
                }
            }
            AppText {
                width: parent.width
                text: panel.content.subtitle ?? ""
                size: 13
                color: Theme.mutedText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
            }
            Repeater {
                model: panel.content.features ?? []
                delegate: Row {
                    required property var modelData
                    width: column.width
                    spacing: 10
                    Rectangle {
                        width: 28
                        height: 28
                        radius: 8
                        color: modelData.color
                        AppIcon {
                            anchors.centerIn: parent
                            name: modelData.icon
                            size: 16
                        }
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 38
                        text: modelData.text
                        size: 13
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }

    }

    BrandLockup {
        id: lockup
        objectName: "welcomeLockup"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: panel.padding
        lockupHeight: panel.compact ? 22 : 26
    }
}
