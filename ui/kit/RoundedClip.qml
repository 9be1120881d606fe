import QtQuick
import Brelt

// Clips its children to its own rounded rectangle. "clip" cuts square, and a rounded Rectangle's
// clip does not round its children: the children are drawn into a layer that the focus tile's
// rounded-clip shader cuts per pixel.
Item {
    id: clipper
    property real radius: 12

    layer.enabled: true
    layer.effect: ShaderEffect {
        readonly property size itemSize: Qt.size(width, height)
        readonly property real radius: clipper.radius
        fragmentShader: "qrc:/Brelt/assets/shaders/rounded_clip.frag.qsb"
    }
}
