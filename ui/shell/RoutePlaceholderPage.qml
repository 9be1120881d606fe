import QtQuick
import Brelt

// The page of a route whose screen is not there yet: its route name.
AppPage {
    id: page
    AppText {
        anchors.centerIn: parent
        text: page.routeName
        size: 16
        color: Theme.mutedText
    }
}
