import QtQuick
import Brelt

// A long page scrolled by Up and Down; see KeyScrollViewBase for the rules at the ends.
KeyScrollViewBase {
    id: view
    default property alias content: flick.flickableData
    property alias contentHeight: flick.contentHeight
    property alias contentY: flick.contentY

    flickable: flick

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentWidth: width
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
    }
}
