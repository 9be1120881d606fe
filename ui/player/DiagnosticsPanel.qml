import QtQuick
import Brelt

// The diagnostics log over the application: header with the line count, version and status lines,
// the seven newest entries and a summary of the older ones. Cut off at 42 % of the window height.
Rectangle {
    id: panel
    property real maxHeight: 300

    readonly property var levelColours: ["#E2E8F0", "#FCD34D", "#FCA5A5"]
    readonly property color accent: "#F87171"

    height: Math.min(maxHeight, body.implicitHeight + 20)
    radius: 10
    color: "#F0090B14"
    border.width: 1
    border.color: accent
    clip: true

    DiagnosticsPanelModel { id: rowsModel }

    Column {
        id: body
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 3

        Item {
            width: parent.width
            height: header.implicitHeight
            AppText {
                id: header
                text: "DIAGNOSTICS"
                size: 11
                font.weight: Font.Bold
                font.letterSpacing: 1.5
                color: panel.accent
            }
            AppText {
                objectName: "diagnosticsLineCount"
                anchors.right: parent.right
                text: rowsModel.lineCountText
                size: 11
                color: "#94A3B8"
            }
        }
        AppText {
            objectName: "diagnosticsVersion"
            visible: text.length > 0
            width: parent.width
            text: Diagnostics.versionLine
            size: 12
            color: "#D9FFFFFF"
        }
        AppText {
            objectName: "diagnosticsStatus"
            visible: text.length > 0
            width: parent.width
            text: Diagnostics.statusLine
            size: 13
            color: "#86EFAC"
            wrapMode: Text.WordWrap
        }
        Item { width: 1; height: 4; visible: entries.count > 0 }
        Repeater {
            id: entries
            model: rowsModel
            delegate: Column {
                required property string headline
                required property string details
                required property int level
                width: body.width
                AppText {
                    width: parent.width
                    text: headline
                    size: 12
                    color: panel.levelColours[level] ?? "white"
                    font.weight: level === 2 ? Font.DemiBold : Font.Normal
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    visible: details.length > 0
                    text: details
                    size: 10.5
                    color: "#94A3B8"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
        AppText {
            objectName: "diagnosticsOlderLines"
            visible: text.length > 0
            text: rowsModel.olderLinesText
            size: 11
            color: "#94A3B8"
        }
    }
}
