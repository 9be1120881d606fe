import QtQuick
import Brelt

// The start page: the brand mark alone on the dark page while the start route is decided. It
// stays at least two seconds and leaves once the target is known.
AppPage {
    id: page

    SplashScreenState {
        controller: page.controller
        Component.onCompleted: initState()
    }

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
