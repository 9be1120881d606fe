import QtQuick
import Brelt

// One movie: what the tapped tile knows at once, then its details, the play and trailer buttons,
// the favourite heart and the move-to-folder button. Up and Down scroll the page.
AppPage {
    id: page
    objectName: "movieDetailScreen"

    required property MovieDetailController controller
    readonly property bool compact: Theme.compactLayout
    readonly property real margin: compact ? 14 : 24

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The focused control is kept in sight.
    FocusInView {}

    KeyScrollView {
        id: scroll
        objectName: "movieDetailScroll"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * page.margin

        Column {
            id: column
            x: page.margin
            y: page.margin
            width: scroll.width - 2 * page.margin

            DetailTopRow {
                width: parent.width
                title: page.controller.title
                favourite: page.controller.favourite
                onFavouriteToggle: page.controller.toggleFavourite()
                MoveToFolderButton {
                    objectName: "moveToFolder"
                    entry: page.controller.favouriteEntry
                }
            }
            Item { width: 1; height: page.compact ? 10 : 16 }

            Item {
                id: hero
                objectName: "movieHero"
                width: parent.width
                height: page.compact ? 190 : 260

                RoundedClip {
                    anchors.fill: parent
                    radius: 12
                    visible: page.controller.backdropUrl.length > 0 && backdrop.status === Image.Ready
                    Image {
                        id: backdrop
                        objectName: "movieBackdrop"
                        anchors.fill: parent
                        source: page.controller.backdropUrl
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        opacity: 0.12
                    }
                    Rectangle {
                        anchors.fill: parent
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Theme.pageBackground }
                            GradientStop { position: 1; color: "transparent" }
                        }
                    }
                }

                Row {
                    anchors.fill: parent
                    spacing: 20
                    DetailPoster {
                        objectName: "moviePoster"
                        width: page.compact ? 120 : 165
                        height: page.compact ? 190 : 260
                        url: page.controller.coverUrl
                    }
                    Item {
                        width: hero.width - (page.compact ? 120 : 165) - 20
                        height: hero.height
                        Column {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            spacing: 10
                            AppText {
                                objectName: "heroTitle"
                                width: parent.width
                                text: page.controller.title
                                size: page.compact ? 22 : 28
                                font.weight: Font.ExtraBold
                                maximumLineCount: 4
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                            Flow {
                                objectName: "movieChips"
                                width: parent.width
                                spacing: 8
                                Repeater {
                                    model: page.controller.chips
                                    InfoChip {
                                        required property string modelData
                                        text: modelData
                                    }
                                }
                            }
                        }
                        Flow {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            spacing: 10
                            DetailActionButton {
                                objectName: "moviePlay"
                                autofocus: true
                                primary: true
                                icon: "play"
                                label: qsTr(page.controller.resumable ? "vod.resume" : "vod.play_now")
                                secondLine: page.controller.resumeSubtitle
                                onTap: page.controller.playNow()
                            }
                            TrailerButton {
                                objectName: "movieTrailer"
                                visible: page.controller.hasTrailer
                                labelKey: page.controller.trailerLabelKey
                                onTap: page.controller.openTrailer()
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: page.compact ? 12 : 20 }

            MovieDetailSkeleton {
                objectName: "movieSkeleton"
                visible: page.controller.sectionsMode === "skeleton"
                width: parent.width
            }
            AppText {
                objectName: "movieError"
                visible: page.controller.sectionsMode === "error"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("vod.detail_error")
                color: Theme.mutedText
                size: 14
            }
            Column {
                objectName: "movieSections"
                visible: page.controller.sectionsMode === "sections"
                width: parent.width
                VodDetailSection {
                    objectName: "overviewSection"
                    visible: page.controller.plot.length > 0
                    width: parent.width
                    title: qsTr("vod.overview")
                    AppText {
                        width: parent.width
                        text: page.controller.plot
                        size: 14
                        color: Theme.mutedText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                VodDetailSection {
                    objectName: "castSection"
                    visible: page.controller.cast.length > 0
                    width: parent.width
                    title: qsTr("vod.cast")
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: page.controller.cast
                            InfoChip {
                                required property string modelData
                                text: modelData
                                icon: "person"
                            }
                        }
                    }
                }
                InfoRow {
                    objectName: "directorRow"
                    visible: page.controller.director.length > 0
                    width: parent.width
                    label: "vod.director"
                    value: page.controller.director
                }
                InfoRow {
                    objectName: "countryRow"
                    visible: page.controller.country.length > 0
                    width: parent.width
                    label: "vod.country"
                    value: page.controller.country
                }
            }
        }
    }
}
