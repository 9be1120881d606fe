import QtQuick
import Brelt

// The selected text subtitle, centred near the bottom edge: large white text on a half-transparent
// black ground. It is laid over the page, so the aspect mode never scales or crops it.
Item {
    id: view
    property MpvPlayerController controller
    // From the page's bottom edge to the subtitle's; the page raises it above the shown controls.
    property real bottomOffset: 48
    readonly property string text: controller ? controller.subtitleText : ""

    Rectangle {
        objectName: "playerSubtitle"
        visible: view.text.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: view.bottomOffset
        width: line.width + 24
        height: line.implicitHeight + 12
        radius: 4
        color: "#99000000"

        AppText {
            id: line
            objectName: "playerSubtitleText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, view.width * 0.9)
            text: view.text
            // Provider subtitles are shown as written, never read as markup.
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            size: 28
        }
    }
}
