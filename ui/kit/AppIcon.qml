import QtQuick
import Brelt
import Qt5Compat.GraphicalEffects

// One of the application's line icons (assets/icons/<name>.svg), tinted.
Item {
    id: icon
    property string name
    property color color: "white"
    property real size: 18

    implicitWidth: size
    implicitHeight: size

    Image {
        id: glyph
        anchors.fill: parent
        visible: false
        source: icon.name.length > 0 ? "qrc:/Brelt/assets/icons/" + icon.name + ".svg" : ""
        // Qt 6.4's qmllint takes Qt.size() for a QSizeF; the engine makes it the QSize it is.
        sourceSize: Qt.size(Math.ceil(icon.size * 2), Math.ceil(icon.size * 2)) // qmllint disable type
        smooth: true
    }
    ColorOverlay {
        anchors.fill: glyph
        source: glyph
        color: icon.color
    }
}
