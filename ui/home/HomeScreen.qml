import QtQuick
import Brelt

// The signed-in user's start page: header, one tile per destination, the announcements tile, the
// action tiles, the welcome panel and the last-update line. Arrows move between the tiles by the
// default traversal; the page adds no key rule of its own.
AppPage {
    id: page

    readonly property bool compact: Theme.compactLayout
    readonly property real gap: compact ? 12 : 18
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

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: page.compact ? 16 : 28
        contentWidth: width
        // Wide: the page fits without scrolling; compact: one scrolling column.
        contentHeight: page.compact ? content.implicitHeight : height
        interactive: page.compact
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: flick.width
            spacing: 0

            HomeHeader {
                objectName: "homeHeader"
                width: parent.width
                height: implicitHeight
                compact: page.compact
                username: page.clock ? page.clock.username : ""
                expiryText: page.clock ? page.clock.expiryText : "unlimited"
                timeText: page.clock ? page.clock.timeText : ""
                dateText: page.clock ? page.clock.dateText : ""
                onRefresh: ShellActions.refreshAll()
            }
            Item { width: 1; height: page.compact ? 12 : 20 }

            // Wide: the tiles and the welcome panel side by side, filling the height left.
            Item {
                id: body
                readonly property real wideHeight: flick.height - y - footerBox.height - 12
                width: parent.width
                height: page.compact ? tiles.implicitHeight + (home.welcomeVisible ? 12 + 320 : 0)
                                     : Math.max(tiles.implicitHeight, wideHeight)

                Column {
                    id: tiles
                    anchors.left: parent.left
                    width: page.compact || !home.welcomeVisible ? parent.width : parent.width - 32 - 332
                    spacing: page.gap

                    Row {
                        id: sectionRow
                        objectName: "sectionRow"
                        width: parent.width
                        height: page.compact ? 132 : 196
                        spacing: page.gap
                        // By count: a catalogue's progress updates its tile in place, so focus stays where it is.
                        Repeater {
                            model: home.sectionTiles.length
                            delegate: HomeSectionTile {
                                required property int index
                                objectName: "section_" + (tileData.key ?? "")
                                width: (sectionRow.width - sectionRow.spacing * (home.sectionTiles.length - 1))
                                       / Math.max(1, home.sectionTiles.length)
                                height: sectionRow.height
                                compact: page.compact
                                tileData: home.sectionTiles[index] ?? ({})
                                onTap: home.openSection(tileData.key)
                            }
                        }
                    }
                    HomeAnnouncementsTile {
                        objectName: "announcementsTile"
                        width: parent.width
                        badge: home.unreadBadge
                        onTap: home.openAnnouncements()
                    }
                    Row {
                        id: actions
                        width: parent.width
                        spacing: page.gap
                        readonly property real tileWidth: (width - 2 * spacing) / 3
                        HomeActionTile {
                            objectName: "refreshTile"
                            width: actions.tileWidth
                            compact: page.compact
                            title: qsTr("nav.refresh")
                            subtitle: qsTr("home.refresh_sub")
                            icon: "refresh"
                            busy: ShellActions.isRefreshing
                            onTap: ShellActions.refreshAll()
                        }
                        HomeActionTile {
                            objectName: "settingsTile"
                            width: actions.tileWidth
                            compact: page.compact
                            title: qsTr("nav.settings")
                            subtitle: qsTr("home.settings_sub")
                            icon: "settings"
                            onTap: home.openSettings()
                        }
                        HomeActionTile {
                            objectName: "closeAppTile"
                            width: actions.tileWidth
                            compact: page.compact
                            title: qsTr("home.close_app")
                            subtitle: qsTr("home.close_app_sub")
                            icon: "exit"
                            danger: true
                            onTap: home.askCloseApplication()
                        }
                    }
                }

                WelcomePanel {
                    objectName: "welcomePanel"
                    visible: home.welcomeVisible
                    compact: page.compact
                    content: home.welcome
                    anchors.right: parent.right
                    anchors.top: page.compact ? tiles.bottom : parent.top
                    anchors.topMargin: page.compact ? 12 : 0
                    width: page.compact ? parent.width : 332
                    height: page.compact ? 320 : parent.height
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
