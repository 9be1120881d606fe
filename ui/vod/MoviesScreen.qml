import QtQuick
import Brelt

// The page of "/movies".
VodHubView {
    objectName: "moviesScreen"
    tab: 2
    searchHintKey: "vod.search_movies"
}
