import QtQuick
import QtQuick.Window
import Brelt

// Where the diagnostics panel sits above every page while diagnostics are on. It never takes
// pointer input: everything reaches the page underneath. Switched off, nothing is built.
Item {
    id: overlay
    enabled: false
    visible: Diagnostics.enabled

    Loader {
        active: Diagnostics.enabled
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        sourceComponent: DiagnosticsPanel {
            objectName: "diagnosticsPanel"
            maxHeight: overlay.height * 0.42
        }
    }
}
