import QtQuick
import QtQuick.Controls

// Shown instead of the whole application when start-up failed with error capture on. Always left
// to right, in plain fonts: nothing of the application (translations, theme) can be trusted here.
Rectangle {
    id: screen
    property string details

    anchors.fill: parent
    color: "#1A0707"
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Column {
        id: heading
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
        spacing: 8
        Text {
            text: "STARTUP FAILED"
            color: "#FF8A8A"
            font.pixelSize: 24
            font.bold: true
        }
        Text {
            text: "Read this to support — it is the reason the app does not open."
            color: "#B3FFFFFF"
            font.pixelSize: 13
        }
    }

    ScrollView {
        anchors { left: parent.left; right: parent.right; top: heading.bottom; bottom: parent.bottom; margins: 24 }
        TextArea {
            objectName: "failureDetails"
            text: screen.details
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: "white"
            font.family: "monospace"
            font.pixelSize: 13
            background: null
        }
    }
}
