import QtQuick
import Qt5Compat.GraphicalEffects
import Brelt

// The translated app name in white, painted through the brand gradient.
Item {
    id: brand
    property real size: 18

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    AppText {
        id: label
        visible: false
        text: qsTr("app.name")
        size: brand.size
        font.weight: Font.ExtraBold
        font.letterSpacing: 2
    }
    LinearGradient {
        anchors.fill: label
        source: label
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.gradientStart }
            GradientStop { position: 1; color: Theme.gradientEnd }
        }
    }
}
