import QtQuick
import Brelt

// The application view: the route stack, the diagnostics overlay over every page, and what floats.
FocusScope {
    id: root
    anchors.fill: parent
    focus: true

    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    // The page wrapper's text scale follows the window height.
    Binding {
        target: Theme
        property: "windowHeight"
        value: root.height
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    PageStack {
        id: pages
        anchors.fill: parent
        focus: true
    }

    DiagnosticsOverlay {
        anchors.fill: parent
    }

    OverlayLayer {
        anchors.fill: parent
    }

    // Arrows nobody took move focus by the default directional traversal.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
            event.accepted = AppNavigation.back()
        else
            event.accepted = FocusKit.traverseByKey(root, event.key)
    }
}
