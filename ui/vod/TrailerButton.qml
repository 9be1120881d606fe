import QtQuick
import Brelt

// Opens the trailer; its label names the trailer's kind ("Watch teaser").
DetailActionButton {
    property string labelKey

    icon: "movies"
    label: qsTr(labelKey)
}
