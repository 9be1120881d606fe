import QtQuick
import Brelt.Core

// Where the diagnostics panel sits above every page while diagnostics are on. It never takes
// pointer input: everything reaches the page underneath.
Item {
    enabled: false
    visible: Diagnostics.enabled
}
