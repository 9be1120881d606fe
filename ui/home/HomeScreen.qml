import QtQuick
import Brelt

// The signed-in user's start page: header, one tile per destination, the announcements tile, the
// action tiles, the welcome panel and the last-update line. Arrows move between the tiles by the
// default traversal; the page adds no key rule of its own.
AppPage {
    id: page

    readonly property bool compact: Theme.compactLayout
    readonly property real gap: compact ? 12 : 18
    readonly property real padding: compact ? 16 : 28
    readonly property ClockStatusService clock: home.clock

    HomeScreenState {
        id: home
        view: page
        Component.onCompleted: initState()
    }
    Component.onDestruction: home.dispose()

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The padding lies inside the clip: a focused tile grows and glows into it (its focusRoom).
    Flickable {
        id: flick
        readonly property real innerHeight: height - 2 * page.padding
        anchors.fill: parent
        contentWidth: width
        // Wide: the page fits without scrolling unless the welcome panel needs more height than
        // the window leaves; compact: one scrolling column.
        contentHeight: Math.max(page.compact ? 0 : height, content.implicitHeight + 2 * page.padding)
        interactive: contentHeight > height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: page.padding
            y: page.padding
            width: flick.width - 2 * page.padding
            spacing: 0

            // Each section is built on its own: one that fails leaves the others on screen.
            PageSection {
                width: parent.width
                view: "HomeHeader.qml"
                properties: ({
                    objectName: "homeHeader",
                    compact: page.compact,
                    username: page.clock ? page.clock.username : "",
                    expiryText: page.clock ? page.clock.expiryText : "unlimited",
                    timeText: page.clock ? page.clock.timeText : "",
                    dateText: page.clock ? page.clock.dateText : ""
                })
            }
            Item { width: 1; height: page.compact ? 12 : 20 }

            // Wide: the tiles and the welcome panel side by side, filling the height left.
            Item {
                id: body
                readonly property real wideHeight: flick.innerHeight - y - footerBox.height - 12
                width: parent.width
                height: page.compact ? tiles.implicitHeight + (home.welcomeVisible ? 12 + welcome.height : 0)
                                     : Math.max(tiles.implicitHeight, wideHeight, welcome.neededHeight)

                Column {
                    id: tiles
                    anchors.left: parent.left
                    width: page.compact || !home.welcomeVisible ? parent.width : parent.width - 32 - 332
                    spacing: page.gap

                    PageSection {
                        width: parent.width
                        view: "HomeSectionRow.qml"
                        properties: ({ home: home, compact: page.compact, focusRoom: page.padding })
                    }
                    PageSection {
                        width: parent.width
                        view: "HomeAnnouncementsTile.qml"
                        properties: ({ objectName: "announcementsTile", home: home, focusRoom: page.padding })
                    }
                    PageSection {
                        width: parent.width
                        view: "HomeActionRow.qml"
                        properties: ({ home: home, compact: page.compact, focusRoom: page.padding })
                    }
                }

                PageSection {
                    id: welcome
                    visible: home.welcomeVisible
                    anchors.right: parent.right
                    anchors.top: page.compact ? tiles.bottom : parent.top
                    anchors.topMargin: page.compact ? 12 : 0
                    width: page.compact ? parent.width : 332
                    // The panel grows to hold all its texts; the page scrolls when it must.
                    readonly property real neededHeight: visible && item ? item.neededHeight : 0 // qmllint disable type
                    height: page.compact ? Math.max(320, neededHeight) : parent.height
                    view: "WelcomePanel.qml"
                    properties: ({ objectName: "welcomePanel", compact: page.compact, content: home.welcome })
                }
            }

            Item { width: 1; height: page.compact ? 6 : 12 }
            Item {
                id: footerBox
                width: parent.width
                height: footer.text.length > 0 ? footer.implicitHeight : 0
                AppText {
                    id: footer
                    objectName: "homeFooter"
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    text: home.footerText
                    size: 12
                    color: Theme.dimText
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                }
            }
        }
    }
}
