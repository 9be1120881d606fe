import QtQuick
import Brelt

// Stands in for a page that failed to build as a whole while error capture is on.
AppPage {
    id: page
    property string details

    ErrorCaptureBox {
        anchors.fill: parent
        details: page.details
    }
}
