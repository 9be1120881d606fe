import QtQuick
import Brelt

// A grey placeholder block; without a width or height it fills that direction.
Rectangle {
    property real blockWidth: -1
    property real blockHeight: -1

    width: blockWidth >= 0 ? blockWidth : (parent ? parent.width : 0)
    height: blockHeight >= 0 ? blockHeight : (parent ? parent.height : 0)
    radius: 8
    color: Theme.cardSurface
}
