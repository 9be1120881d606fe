import QtQuick
import Brelt

// A dark rounded button of the error panel: larger and opaque while highlighted, at 65 % otherwise.
Item {
    id: button
    property string label
    property bool primary: false
    property bool highlighted: false
    signal activated()

    implicitWidth: Math.max(132, text.implicitWidth + 40)
    implicitHeight: 46
    scale: highlighted ? 1.04 : 1.0
    opacity: highlighted ? 1.0 : 0.65
    Behavior on scale { NumberAnimation { duration: 150 } }
    Behavior on opacity { NumberAnimation { duration: 150 } }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "#1C2033"
        border.width: button.highlighted ? 2 : 1
        border.color: button.highlighted ? Theme.primary : "#33FFFFFF"
    }
    AppText {
        id: text
        anchors.centerIn: parent
        text: button.label
        size: 15
        font.weight: Font.DemiBold
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.activated()
    }
}
