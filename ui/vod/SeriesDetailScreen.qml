import QtQuick
import Brelt

// One series: its poster, title, genre and plot, Resume and Play now, its trailer, the season chips
// and the chosen season's episodes. An episode plays with the rest of its season after it.
AppPage {
    id: page
    objectName: "seriesDetailScreen"

    required property SeriesDetailController controller
    readonly property bool compact: Theme.compactLayout
    readonly property real margin: compact ? 14 : 24

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The focused control is kept in sight, a card taken by Tab below the fold too.
    FocusInView {}

    Flickable {
        id: scroll
        objectName: "seriesDetailScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * page.margin
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: page.margin
            y: page.margin
            width: scroll.width - 2 * page.margin

            DetailTopRow {
                id: topRow
                width: parent.width
                title: page.controller.title
                favourite: page.controller.favourite
                backAutofocus: true
                onFavouriteToggle: page.controller.toggleFavourite()
                MoveToFolderButton {
                    objectName: "moveToFolder"
                    entry: page.controller.favouriteEntry
                }
            }
            Item { width: 1; height: page.compact ? 10 : 16 }

            Row {
                id: hero
                objectName: "seriesHero"
                width: parent.width
                spacing: 20
                DetailPoster {
                    objectName: "seriesPoster"
                    width: page.compact ? 100 : 140
                    height: page.compact ? 150 : 210
                    url: page.controller.coverUrl
                }
                Column {
                    width: hero.width - (page.compact ? 100 : 140) - 20
                    spacing: 6
                    AppText {
                        objectName: "heroTitle"
                        width: parent.width
                        text: page.controller.title
                        size: 24
                        font.weight: Font.ExtraBold
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                    AppText {
                        objectName: "seriesGenre"
                        visible: text.length > 0
                        width: parent.width
                        text: page.controller.genre
                        size: 13
                        color: Theme.mutedText
                        horizontalAlignment: Text.AlignLeft
                    }
                    AppText {
                        objectName: "seriesPlot"
                        visible: text.length > 0
                        width: parent.width
                        text: page.controller.plot
                        size: 13
                        color: Theme.mutedText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                    Item { width: 1; height: 8; visible: actions.visible }
                    Flow {
                        id: actions
                        objectName: "seriesActions"
                        visible: page.controller.hasActions
                        width: parent.width
                        spacing: 10
                        // The first time the buttons show, the focus moves to the primary one once the
                        // frame that shows them has been drawn, after the autofocus of what came with them.
                        // The bar can hide again before that frame (the details load in steps): the move
                        // then waits for the bar's next showing, so it is made once, not lost.
                        property bool focusMoved: false
                        property bool focusPending: false
                        function focusPrimary() {
                            const target = page.controller.resumable ? resumeButton : playButton
                            // The move on the second frame only undoes the opening focus on the back
                            // button: a key pressed since the first (Down to the chips) wins.
                            if (focusMoved && !topRow.backFocused)
                                return
                            if (actions.visible && target.visible && target.Window.window !== null) {
                                focusMoved = true
                                FocusKit.moveFocusTo(target)
                            }
                        }
                        onVisibleChanged: if (visible && !focusMoved && !focusPending && actions.Window.window !== null) {
                            focusPending = true
                            const window = actions.Window.window
                            // The page's own opening focus lands on its first control after its first
                            // frame; the move follows on the next two, so it comes last either way.
                            let frames = 0
                            const step = function () {
                                frames += 1
                                if (frames >= 2) {
                                    window.frameSwapped.disconnect(step)
                                    actions.focusPending = false
                                }
                                Qt.callLater(actions.focusPrimary) // qmllint disable type
                                window.update()
                            }
                            window.frameSwapped.connect(step)
                            window.update()
                        }
                        // Down goes to the chosen season's chip, not to whichever chip stands below.
                        Keys.onDownPressed: event => event.accepted = seasonTabs.focusSelected()
                        // Details that arrived before the page was built show the bar from the start.
                        Component.onCompleted: if (visible) visibleChanged()
                        Window.onWindowChanged: if (visible) visibleChanged()
                        DetailActionButton {
                            id: resumeButton
                            objectName: "seriesResume"
                            visible: page.controller.resumable
                            primary: true
                            icon: "play_circle"
                            label: qsTr("vod.resume")
                            secondLine: page.controller.resumeSubtitle
                            onTap: page.controller.resume()
                        }
                        DetailActionButton {
                            id: playButton
                            objectName: "seriesPlay"
                            primary: !page.controller.resumable
                            icon: "play"
                            label: qsTr("vod.play_now")
                            onTap: page.controller.playNow()
                        }
                        TrailerButton {
                            objectName: "seriesTrailer"
                            visible: page.controller.hasTrailer
                            labelKey: page.controller.trailerLabelKey
                            onTap: page.controller.openTrailer()
                        }
                    }
                }
            }
            Item { width: 1; height: page.compact ? 12 : 20 }
            SeasonTabs {
                id: seasonTabs
                objectName: "seasonTabs"
                // The chips line up with the page; the room beside them takes a focused chip's grow.
                x: -focusRoom
                width: parent.width + 2 * focusRoom
                controller: page.controller
            }
            Item { width: 1; height: 12 }
            EpisodeStrip {
                objectName: "episodeStrip"
                width: parent.width
                controller: page.controller
                // Up from an episode goes to its season's chip.
                Keys.onUpPressed: event => event.accepted = seasonTabs.focusSelected()
            }
        }
    }
}
