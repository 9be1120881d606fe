import QtQuick
import Brelt

// The right pane: the selected channel's preview, its name and favourite button, and the programme
// now and next.
// Not a focus scope: the arrows look for the nearest control across the whole page, so a row
// reaches the next pane rather than a button above it in its own.
Item {
    id: pane
    required property LiveTvController controller
    // The live TV page; typed as Item because the page builds this pane and QML refuses the cycle.
    property Item screen: null
    readonly property bool hasChannel: controller !== null && controller.selectedChannel.channelId !== undefined // qmllint disable type

    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    // Down stays in the pane; below its last control it goes back to the previewed channel's row,
    // never to whichever row happens to lie lower on the page.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Left)
            event.accepted = pane.screen.focusFirstOf([pane.screen.firstChannelNode, pane.screen.selectedCategoryNode,
                                                       pane.screen.firstCategoryNode])
        else if (event.key === Qt.Key_Down) {
            if (!FocusKit.moveWithin(pane, Qt.Key_Down))
                pane.screen.focusFirstOf([pane.screen.selectedChannelNode])
            event.accepted = true
        }
    }

    LivePreviewIdle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 200)
        height: 120
        visible: !pane.hasChannel
    }

    // The column stands 14 px in from the pane's edges; the clip only 2, so the favourite button
    // at the column's end grows and glows inside it.
    Flickable {
        anchors.fill: parent
        anchors.margins: 2
        visible: pane.hasChannel
        contentHeight: column.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 14

            LivePreviewVideo {
                objectName: "previewVideo"
                width: parent.width
                controller: pane.controller
            }
            Row {
                width: parent.width
                spacing: 10
                AppText {
                    objectName: "previewName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - favourite.width - 10
                    text: pane.hasChannel ? pane.controller.selectedChannel.name : "" // qmllint disable type
                    size: 22
                    font.weight: Font.ExtraBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                LiveFavouriteButton {
                    id: favourite
                    objectName: "previewFavourite"
                    anchors.verticalCenter: parent.verticalCenter
                    controller: pane.controller
                }
            }
            LiveEpgView {
                width: parent.width
                controller: pane.controller
            }
        }
    }
}
