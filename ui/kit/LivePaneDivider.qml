import QtQuick
import Brelt

Rectangle {
    width: 1
    height: parent ? parent.height : 0
    color: Theme.hairline
}
