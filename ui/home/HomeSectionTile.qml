import QtQuick
import QtQuick.Controls
import Brelt

// One destination card of the home page: its gradient, the faint large icon, the title over the
// subtitle, a round forward button, and a running bar while its catalogue prepares or refreshes.
FocusTile {
    id: tile
    property var tileData: ({})
    property bool compact: false

    focusScale: 1.04
    radius: 16
    borderWidth: 2
    unfocusedOpacity: 0.65
    glow: true
    clipContent: true
    autofocus: tileData.autofocus === true

    GradientBox {
        anchors.fill: parent
        startColor: tile.tileData.from ?? "#1E3A8A"
        endColor: tile.tileData.to ?? "#1E3A8A"
    }
    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.42 - height / 2
        name: tile.tileData.icon ?? ""
        size: tile.compact ? 60 : 84
        color: Qt.rgba(1, 1, 1, 0.16)
    }
    // The shade rising from the bottom edge keeps the texts readable on any gradient.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height * 0.6
        gradient: Gradient {
            GradientStop { position: 0; color: "#00000000" }
            GradientStop { position: 1; color: "#A6000000" }
        }
    }
    Column {
        anchors.left: parent.left
        anchors.right: arrow.left
        anchors.bottom: parent.bottom
        anchors.margins: 14
        spacing: 2
        AppText {
            objectName: "sectionTitle"
            width: parent.width
            text: tile.tileData.title ?? ""
            size: tile.compact ? 18 : 22
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            objectName: "sectionSubtitle"
            width: parent.width
            text: tile.tileData.subtitle ?? ""
            size: 12
            color: tile.tileData.failed ? Theme.danger : Theme.mutedText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Item {
        id: arrow
        readonly property real diameter: tile.compact ? 34 : 40
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        width: diameter
        height: diameter
        PrimaryGradientFill {
            anchors.fill: parent
            radius: width / 2
        }
        AppIcon {
            anchors.centerIn: parent
            name: "arrow_forward"
            size: arrow.diameter * 0.5
            rotation: I18n.rightToLeft ? 180 : 0
        }
    }
    ProgressBar {
        objectName: "preparingBar"
        visible: tile.tileData.preparing === true
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 3
        indeterminate: true
        contentItem: IndeterminateBar { color: Theme.accent }
        background: Item {}
    }
    ProgressBar {
        objectName: "refreshingBar"
        visible: tile.tileData.refreshing === true
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 2
        indeterminate: true
        contentItem: IndeterminateBar { color: Theme.accent }
        background: Rectangle { color: Qt.rgba(1, 1, 1, 0.08) }
    }
}
