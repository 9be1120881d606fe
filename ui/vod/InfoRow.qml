import QtQuick
import Brelt

// "Label: value", the value wrapping beside the label, 12 px of space below.
Item {
    id: row
    property string label
    property string value

    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 12

    AppText {
        id: labelText
        anchors.left: parent.left
        text: qsTr(row.label) + ": "
        size: 14
        font.weight: Font.DemiBold
    }
    AppText {
        id: valueText
        objectName: "infoValue"
        anchors.left: labelText.right
        anchors.right: parent.right
        text: row.value
        size: 14
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
}
