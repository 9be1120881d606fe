import QtQuick

// Stands in for a view (a whole page or one section of it) that failed to build while error
// capture is on: the report on translucent dark red, centred, at most six lines.
Rectangle {
    id: box
    property string details

    objectName: "errorCaptureBox"
    color: "#99400000"
    // A section that takes its view's size still shows the report.
    implicitWidth: report.implicitWidth + 32
    implicitHeight: report.implicitHeight + 24

    Text {
        id: report
        anchors.centerIn: parent
        width: parent.width - 32
        text: box.details
        color: "#F2FFFFFF"
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 6
        elide: Text.ElideRight
    }
}
