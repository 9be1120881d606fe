import QtQuick
import Brelt

// The page of "/series".
VodHubView {
    objectName: "seriesScreen"
    tab: 3
    searchHintKey: "vod.search_series"
}
