import QtQuick

// Stands in for a page that failed to build while error capture is on.
AppPage {
    id: box
    property string details

    Rectangle {
        anchors.fill: parent
        color: "#99400000"
        Text {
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
}
