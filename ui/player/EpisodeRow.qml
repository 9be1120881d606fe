import QtQuick
import Brelt

// An episode: its number (a play mark for the one playing), title and plot. The current entry is
// highlighted and takes the focus when the sheet opens.
FocusTile {
    id: row
    property string numberText
    property string title
    property string plot
    property bool current: false

    width: parent ? parent.width : 0
    height: Math.max(52, texts.implicitHeight + 16)
    radius: 10
    focusScale: 1.0
    glow: false
    autofocus: current

    Rectangle {
        width: row.width - 2 * row.borderWidth
        height: row.height - 2 * row.borderWidth
        radius: 9
        color: row.current ? Theme.selectedSurface : "transparent"
        border.width: row.current ? 1 : 0
        border.color: Theme.primary

        Item {
            id: lead
            x: 6
            width: 36
            height: parent.height
            AppIcon {
                anchors.centerIn: parent
                visible: row.current
                name: "play"
                color: Theme.accent
                size: 18
            }
            AppText {
                anchors.centerIn: parent
                visible: !row.current
                text: row.numberText
                color: Theme.mutedText
                size: 15
            }
        }
        Column {
            id: texts
            anchors.left: lead.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                width: parent.width
                spacing: 8
                AppText {
                    id: titleText
                    width: Math.min(implicitWidth, parent.width - (nowPlaying.visible ? nowPlaying.width + 8 : 0))
                    text: row.title
                    size: 15
                    color: row.current ? "white" : Theme.mutedText
                    font.weight: row.current ? Font.Bold : Font.Normal
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppText {
                    id: nowPlaying
                    visible: row.current
                    text: qsTr("player.now_playing")
                    color: Theme.accent
                    size: 13
                }
            }
            AppText {
                width: parent.width
                visible: row.plot.length > 0
                text: row.plot
                size: 12
                color: Theme.dimText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
