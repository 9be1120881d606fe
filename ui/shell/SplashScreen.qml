import QtQuick
import Brelt.Core

// The start page: the brand mark alone on the dark page while the start route is decided.
AppPage {
    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }
    Image {
        anchors.centerIn: parent
        width: 180
        height: 180
        source: "qrc:/Brelt/assets/branding/brelt_adaptive_fg.png"
        sourceSize: Qt.size(360, 360)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
