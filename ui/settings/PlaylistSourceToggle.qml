import QtQuick
import Brelt

// Xtream or M3U, side by side; the two labels are the same in every language.
Rectangle {
    id: toggle
    // "xtream" or "m3u".
    property string value: "xtream"
    signal picked(string value)

    implicitHeight: 52
    radius: 12
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.hairline

    Row {
        anchors.fill: parent
        anchors.margins: 4
        ToggleSegment {
            objectName: "sourceXtream"
            width: parent.width / 2
            height: parent.height
            label: "Xtream"
            selected: toggle.value !== "m3u"
            onTap: toggle.picked("xtream")
        }
        ToggleSegment {
            objectName: "sourceM3u"
            width: parent.width / 2
            height: parent.height
            label: "M3U"
            selected: toggle.value === "m3u"
            onTap: toggle.picked("m3u")
        }
    }
}
