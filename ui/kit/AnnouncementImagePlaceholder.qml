import QtQuick
import Brelt

Rectangle {
    width: parent ? parent.width : 320
    height: width * 9 / 16
    color: Theme.selectedSurface
    Spinner { anchors.centerIn: parent; size: 28; stroke: 2 }
}
