import QtQuick
import Brelt

// The card of movie, series and episode lists: picture with its badges, then the title (scrolling
// while focused or hovered) and an optional subtitle. The whole card is one focus tile and
// centres itself in its scroll view when it takes focus.
FocusTile {
    id: card

    property string title
    property string subtitle
    property string imageUrl
    property string fallbackImageUrl
    property real aspectRatio: 2 / 3
    property bool isNew: false
    // Below 0: no progress.
    property real progress: -1
    property string ratingText
    property bool isFavourite: false
    property bool favouriteToggleable: false
    readonly property bool hovered: hover.hovered
    readonly property bool hasProgress: progress >= 0

    signal favouriteToggle()

    width: parent ? parent.width : 160
    height: column.implicitHeight + 2 * borderWidth
    focusScale: 1.04
    radius: 12
    glow: true
    clipContent: true

    onFocusChange: hasFocus => { if (hasFocus) FocusKit.ensureVisibleCentered(card) }

    HoverHandler { id: hover }

    Column {
        id: column
        width: parent.width

        Item {
            id: pictureArea
            objectName: "pictureArea"
            width: parent.width
            height: width / card.aspectRatio
            clip: true

            FallbackNetworkImage {
                anchors.fill: parent
                imageUrl: card.imageUrl
                fallbackUrl: card.fallbackImageUrl
                name: card.title
            }
            // Grids make cards as rows scroll in: badges that most cards never show are made only
            // on the cards that show them.
            Loader {
                active: card.isNew
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.margins: 8
                sourceComponent: NewBadge { objectName: "newBadge" }
            }
            Loader {
                active: card.favouriteToggleable || card.isFavourite
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 6
                sourceComponent: FavouriteHeart {
                    objectName: "favouriteHeart"
                    favourite: card.isFavourite
                    toggleable: card.favouriteToggleable
                    onToggle: card.favouriteToggle()
                }
            }
            RatingChip {
                objectName: "ratingChip"
                visible: card.ratingText.length > 0 && !card.hasProgress
                text: card.ratingText
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.margins: 6
            }
            Loader {
                active: card.hasProgress
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 6
                sourceComponent: ProgressStrip {
                    objectName: "progressStrip"
                    value: card.progress
                }
            }
        }
        Item { width: 1; height: 8 }
        MarqueeText {
            objectName: "cardTitle"
            width: parent.width
            height: 19.5
            text: card.title
            size: 15
            weight: Font.DemiBold
            animate: card.focused || card.hovered
        }
        Item { width: 1; height: 2; visible: card.subtitle.length > 0 }
        AppText {
            width: parent.width
            visible: card.subtitle.length > 0
            text: card.subtitle
            size: Theme.caption.size
            color: Theme.dimText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
        }
    }
}
