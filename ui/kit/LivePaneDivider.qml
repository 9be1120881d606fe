import QtQuick
import Brelt
import Brelt.Core

Rectangle {
    width: 1
    height: parent ? parent.height : 0
    color: Theme.hairline
}
