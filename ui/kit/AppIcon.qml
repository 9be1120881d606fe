import QtQuick
import Brelt

// One of the application's line icons (assets/icons/<name>.svg), in its colour (the colour's alpha
// is the icon's: the faint icons are white at 16 %).
TintedIcon {
    id: icon
    property string name
    property real size: 18

    implicitWidth: size
    implicitHeight: size
    source: name.length > 0 ? "qrc:/Brelt/assets/icons/" + name + ".svg" : ""
}
