import QtQuick
import Brelt

// One episode: its still (the series cover when there is none), its title and heart, and the plot
// below when it has one.
Rectangle {
    id: card
    required property SeriesDetailController controller
    required property int index
    required property string title
    required property string stillUrl
    required property string plot
    required property bool favourite
    required property bool favouriteToggleable
    property real cardWidth: 165

    width: cardWidth
    radius: 10
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.hairline

    PosterCard {
        id: poster
        objectName: "episodeCard_" + card.index
        x: 6
        y: 6
        width: card.cardWidth - 12
        title: card.title
        imageUrl: card.stillUrl
        fallbackImageUrl: card.controller.coverUrl
        aspectRatio: 1.0
        isFavourite: card.favourite
        favouriteToggleable: card.favouriteToggleable
        // The first card asks for the focus when it shows and no control holds it.
        autofocus: card.index === 0
        onTap: card.controller.playEpisodeAt(card.index)
        onFavouriteToggle: card.controller.toggleEpisodeFavouriteAt(card.index)
    }
    Flickable {
        anchors.top: poster.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        visible: card.plot.length > 0
        clip: true
        contentHeight: plotText.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        AppText {
            id: plotText
            width: parent.width
            text: card.plot
            size: 12
            color: Theme.mutedText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
    }
}
