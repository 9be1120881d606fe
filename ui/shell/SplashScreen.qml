import QtQuick
import Brelt

// The start page: the brand mark alone on the dark page while the start route is decided. It
// stays at least two seconds and leaves once the target is known.
AppPage {
    id: page

    required property SplashController controller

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
        // Qt 6.4's qmllint takes Qt.size() for a QSizeF; the engine makes it the QSize it is.
        sourceSize: Qt.size(360, 360) // qmllint disable type
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
